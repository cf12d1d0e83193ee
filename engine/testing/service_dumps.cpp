/*
 * Reports the state of two services, the key-value store and the audio engine, as one JSON object
 * each. Both functions read the live singleton, build the text in a local buffer and return a copy
 * of it.
 */
#include "engine/testing/service_dumps.h"

#include "engine/services/audio_engine.h"
#include "engine/services/key_value_store.h"
#include "engine/testing/json_util.h"

namespace engine {

using testing_detail::JsonWriter;
using testing_detail::writeBytes;
using testing_detail::writeString;
using testing_detail::writeValue;

std::string dumpKeyValueStore() {
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.StartObject();
    // A cell that holds no number reads as the default the game asks with: null here.
    for (const KeyValueStore::Entry& e : KeyValueStore::instance().entries()) {
        // Keys are written as raw bytes because they need not be UTF-8. The writer accepts a plain
        // string in key position.
        writeBytes(w, e.key);
        // Tests for presence, not for zero: a stored 0 is written as 0.
        if (e.value)
            w.Int(*e.value);
        else
            w.Null();
    }
    w.EndObject();
    return buffer.GetString();
}

std::string dumpAudio() {
    AudioEngine& audio = AudioEngine::instance();
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.StartObject();
    w.Key("music");
    if (audio.currentMusic().empty())
        w.Null();
    else
        writeString(w, audio.currentMusic());
    w.Key("playing");
    w.Bool(audio.isBackgroundMusicPlaying());
    w.Key("paused");
    w.Bool(audio.isPaused());
    w.Key("calls");
    w.StartArray();
    for (const ValueVector& call : audio.takeCalls()) {
        w.StartArray();
        // Arguments keep their own types, though a whole double such as 1.0 is written as 1.
        for (const Value& v : call) writeValue(w, v);
        w.EndArray();
    }
    w.EndArray();
    w.EndObject();
    return buffer.GetString();
}

}  // namespace engine
