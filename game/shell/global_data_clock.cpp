// Clock records: the day record, life regeneration, the unlimited windows, offer and event
// times, the pop-up timers and the ads state.
#include "engine/services/key_value_store.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/global_data_internal.h"
#include "game/shell/global_data_keys.h"
#include "game/shell/java_side.h"

using namespace engine;
using namespace global_data_detail;

void GlobalData::setTimeRecord(int month, int day) {
    // One commit for the writes below, made durable off the frame (see GlobalData::Write).
    KeyValueStore::Transaction saving;
    Put(SavedKeyOf("m_iRecordMonth"), month);
    Put(SavedKeyOf("m_iRecordDay"), day);
    KeyValueStore::instance().flush();
}

int GlobalData::GetTimeRecordMonth() {
    m_iRecordMonth = Stored(SavedKeyOf("m_iRecordMonth"));
    return m_iRecordMonth;
}

int GlobalData::GetTimeRecordDay() {
    m_iRecordDay = Stored(SavedKeyOf("m_iRecordDay"));
    return m_iRecordDay;
}

int GlobalData::GetTheDayReward() {
    m_iDayReward = Stored(SavedKeyOf("m_iDayReward"));
    return m_iDayReward;
}

void GlobalData::setTheDayReward(int day) {
    Save(SavedKeyOf("m_iDayReward"), day);
}

void GlobalData::setTimeRecord(unsigned int time) {
    Save(SavedKeyOf("last_time"), static_cast<int>(time));
}

namespace {
// A window runs while it has a length and now - start has not passed it.
bool WindowRuns(unsigned int start, unsigned int length) {
    return length > 0 && NowSeconds() - start <= length;
}
}  // namespace

void GlobalData::setLifeInfiniteRecord(unsigned int time) {
    // A new start while no window runs begins a new window: the length left from an expired one
    // must not be added to it.
    if (m_uLifeLimitTime != 0 && !WindowRuns(m_uLifeInfiniteRecord, m_uLifeLimitTime)) {
        Put(SavedKeyOf("LifeLimit_time"), 0);
    }
    Save(SavedKeyOf("LifeInfiniteTime"), static_cast<int>(time));
}

unsigned int GlobalData::getLifeInfiniteRecord() const {
    // A start without a running window is stale (or the load-time default of a first run); a grant
    // that trusted it would count its window from a moment long past.
    return WindowRuns(m_uLifeInfiniteRecord, m_uLifeLimitTime) ? m_uLifeInfiniteRecord : 0;
}

void GlobalData::setLifeLimitTime(unsigned int seconds) {
    Save(SavedKeyOf("LifeLimit_time"), static_cast<int>(seconds));
}

unsigned int GlobalData::getLifeLimitTime() const {
    return WindowRuns(m_uLifeInfiniteRecord, m_uLifeLimitTime) ? m_uLifeLimitTime : 0;
}

void GlobalData::setSpecialToolLimit(int index, int field, unsigned int value) {
    if (!IndexOk(index, 0, 2, "SpecialToolLimit") || !IndexOk(field, 0, 1, "SpecialToolLimit field")) return;
    // One commit for the writes below, made durable off the frame (see GlobalData::Write).
    KeyValueStore::Transaction saving;
    Put(SavedKeyOf("SpecialToolLimit_%d_%d"), index, field, static_cast<int>(value));
    if (field == 0 && value == 0) Put(SavedKeyOf("SpecialToolLimit_%d_%d"), index, 1, 0);
    KeyValueStore::instance().flush();
}

unsigned int GlobalData::getSpecialToolLimit(int index, int field) const {
    if (!IndexOk(index, 0, 2, "SpecialToolLimit") || !IndexOk(field, 0, 1, "SpecialToolLimit field"))
        return 0;
    return m_uSpecialToolLimit[index][field];
}

void GlobalData::setSecialOfferTimeRecord(int index, unsigned int time) {
    Save(SavedKeyOf("SpecialTimeRecord_%d"), index, static_cast<int>(time));
}

unsigned int GlobalData::getSecialOfferTimeRecord(int index) const {
    return IndexOk(index, 0, 4, "SpecialTimeRecord") ? m_uSecialOfferTimeRecord[index] : 0;
}

void GlobalData::setOverTimeRecord(int index, unsigned int time) {
    Save(SavedKeyOf("m_iOverTimeRecord_%d"), index, static_cast<int>(time));
}

unsigned int GlobalData::getOverTimeRecord(int index) const {
    return IndexOk(index, 0, 3, "m_iOverTimeRecord") ? m_uOverTimeRecord[index] : 0;
}

void GlobalData::setCinemaOverTime(int index, int time) {
    if (IndexOk(index, 0, 3, "pop-up timers")) m_iCinemaOverTime[index] = time;
}

int GlobalData::getCinemaOverTime(int index) const {
    return IndexOk(index, 0, 3, "pop-up timers") ? m_iCinemaOverTime[index] : 0;
}

int GlobalData::getAdShow() {
    if (m_iShowGuangGao == 0 && NowSeconds() - m_uAdsTimeRecord > m_uAdsLimit) {
        // The pause is over. Only the pause start is saved: the saved state stays 0 and the
        // next start, finding a pause start of 0, turns it back to 1 the same way.
        Save(SavedKeyOf("AdsTimeRecord_time"), 0);
        m_iShowGuangGao = 1;
        Save(SavedKeyOf("AdsTimeRecord_time"), 0);
    }
    return m_iShowGuangGao;
}

void GlobalData::setAdShow(int state) {
    m_iShowGuangGao = state;
    if (state >= 1) {
        Save(SavedKeyOf("AdsTimeRecord_time"), 0);
        return;
    }
    if (state == -1) PelmoraJava::GoogleRemoveAd();
    Save(SavedKeyOf("m_iShowGuangGao"), state);
}

void GlobalData::setAdsLimit(unsigned int seconds) {
    Save(SavedKeyOf("AdsLimit_time"), static_cast<int>(seconds));
}

void GlobalData::setAdsTimeRecord(unsigned int time) {
    Save(SavedKeyOf("AdsTimeRecord_time"), static_cast<int>(time));
}
