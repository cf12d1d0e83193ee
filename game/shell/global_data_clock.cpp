// Clock records: the day record, life regeneration, the unlimited windows, offer and event
// times, the pop-up timers and the ads state.
#include "engine/base/format.h"
#include "engine/services/key_value_store.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/global_data_internal.h"
#include "game/shell/java_side.h"

using namespace engine;
using namespace global_data_detail;

void GlobalData::setTimeRecord(int month, int day) {
    m_iRecordMonth = month;
    m_iRecordDay = day;
    KeyValueStore& store = KeyValueStore::instance();
    store.setIntegerForKey("m_iRecordMonth", month);
    store.setIntegerForKey("m_iRecordDay", day);
    store.flush();
}

int GlobalData::GetTimeRecordMonth() {
    m_iRecordMonth = KeyValueStore::instance().getIntegerForKey("m_iRecordMonth", 0);
    return m_iRecordMonth;
}

int GlobalData::GetTimeRecordDay() {
    m_iRecordDay = KeyValueStore::instance().getIntegerForKey("m_iRecordDay", 0);
    return m_iRecordDay;
}

int GlobalData::GetTheDayReward() {
    m_iDayReward = KeyValueStore::instance().getIntegerForKey("m_iDayReward", 1);
    return m_iDayReward;
}

void GlobalData::setTheDayReward(int day) {
    m_iDayReward = day;
    StoreInt("m_iDayReward", day, false);
}

void GlobalData::setTimeRecord(unsigned int time) {
    m_uTimeRecord = time;
    StoreInt("last_time", static_cast<int>(time), true);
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
        m_uLifeLimitTime = 0;
        StoreInt("LifeLimit_time", 0, false);
    }
    m_uLifeInfiniteRecord = time;
    StoreInt("LifeInfiniteTime", static_cast<int>(time), true);
}

unsigned int GlobalData::getLifeInfiniteRecord() const {
    // A start without a running window is stale (or the load-time default of a first run); a grant
    // that trusted it would count its window from a moment long past.
    return WindowRuns(m_uLifeInfiniteRecord, m_uLifeLimitTime) ? m_uLifeInfiniteRecord : 0;
}

void GlobalData::setLifeLimitTime(unsigned int seconds) {
    m_uLifeLimitTime = seconds;
    StoreInt("LifeLimit_time", static_cast<int>(seconds), true);
}

unsigned int GlobalData::getLifeLimitTime() const {
    return WindowRuns(m_uLifeInfiniteRecord, m_uLifeLimitTime) ? m_uLifeLimitTime : 0;
}

void GlobalData::setSpecialToolLimit(int index, int field, unsigned int value) {
    if (!IndexOk(index, 0, 2, "SpecialToolLimit") || !IndexOk(field, 0, 1, "SpecialToolLimit field")) return;
    KeyValueStore& store = KeyValueStore::instance();
    m_uSpecialToolLimit[index][field] = value;
    StoreKey(formatName64("SpecialToolLimit_%d_%d", index, field), static_cast<int>(value), false);
    if (field == 0 && value == 0) {
        m_uSpecialToolLimit[index][1] = 0;
        StoreKey(formatName64("SpecialToolLimit_%d_%d", index, 1), 0, false);
    }
    store.flush();
}

unsigned int GlobalData::getSpecialToolLimit(int index, int field) const {
    if (!IndexOk(index, 0, 2, "SpecialToolLimit") || !IndexOk(field, 0, 1, "SpecialToolLimit field"))
        return 0;
    return m_uSpecialToolLimit[index][field];
}

void GlobalData::setSecialOfferTimeRecord(int index, unsigned int time) {
    if (!IndexOk(index, 0, 4, "SpecialTimeRecord")) return;
    m_uSecialOfferTimeRecord[index] = time;
    StoreKey(formatName64("SpecialTimeRecord_%d", index), static_cast<int>(time), true);
}

unsigned int GlobalData::getSecialOfferTimeRecord(int index) const {
    return IndexOk(index, 0, 4, "SpecialTimeRecord") ? m_uSecialOfferTimeRecord[index] : 0;
}

void GlobalData::setOverTimeRecord(int index, unsigned int time) {
    if (!IndexOk(index, 0, 3, "m_iOverTimeRecord")) return;
    m_uOverTimeRecord[index] = time;
    StoreKey(formatName64("m_iOverTimeRecord_%d", index), static_cast<int>(time), true);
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
        m_uAdsTimeRecord = 0;
        StoreInt("AdsTimeRecord_time", 0, true);
        m_iShowGuangGao = 1;
        StoreInt("AdsTimeRecord_time", 0, true);
    }
    return m_iShowGuangGao;
}

void GlobalData::setAdShow(int state) {
    m_iShowGuangGao = state;
    if (state >= 1) {
        m_uAdsTimeRecord = 0;
        StoreInt("AdsTimeRecord_time", 0, true);
        return;
    }
    if (state == -1) PelmoraJava::GoogleRemoveAd();
    StoreInt("m_iShowGuangGao", state, true);
}

void GlobalData::setAdsLimit(unsigned int seconds) {
    m_uAdsLimit = seconds;
    StoreInt("AdsLimit_time", static_cast<int>(seconds), true);
}

void GlobalData::setAdsTimeRecord(unsigned int time) {
    m_uAdsTimeRecord = time;
    StoreInt("AdsTimeRecord_time", static_cast<int>(time), true);
}
