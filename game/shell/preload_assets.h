#pragma once
// The armatures, music and effects registered and preloaded during a cold start.

// Registers every armature of the screens and preloads the music and effects (loading step 2).
void PreloadGameAssets();
// Registers the level map's armatures named in "LevelChooseScene.plist" (loading step 3).
void PreloadMapArmatures();
// Registers base B as B + "0.png", B + "0.plist" and B + ".ExportJson".
void RegisterArmatureEntry(const char* base);
