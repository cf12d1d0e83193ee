#pragma once
// How far a daily mission has come: one rule for the missions window, the end board that
// stores the progress after a win, and the map's badge of claimable missions.

// What a mission of that type is measured by: the newest unlocked level for type 0, the day's
// counter of that type for any other.
int DailyMissionValue(int type);
// The progress stored for a mission: the value, at most the target.
int DailyMissionProgress(int value, int target);
// progress x 100 / target in whole numbers; 0 for a target of 0. A mission is complete at 100.
int DailyMissionPercent(int progress, int target);
// Stores the progress of today's missions (slots below `missionsToday`); the other slots keep
// theirs.
void StoreDailyMissionProgress(int missionsToday);
