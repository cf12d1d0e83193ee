// Fuzz target: the asset catalogue reader over any bytes, then every name it took read back
// through each section's look-up.
#include <cstddef>
#include <cstdint>

#include "engine/assets/asset_catalogue.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::AssetCatalogue& catalogue = engine::AssetCatalogue::instance();
    catalogue.clear();
    if (!catalogue.loadFromString(fuzz::textOf(data, size), "fuzz.json")) return 0;
    volatile float sink = 0;
    for (const std::string& name : catalogue.allNames()) {
        if (auto frame = catalogue.frameSize(name)) sink = sink + frame->height;
        // Pictures, fonts and particles are read from a file of that name first; an absolute
        // name would read whatever the machine holds there.
        if (name.empty() || name[0] != '/') {
            if (auto picture = catalogue.pictureSize(name)) sink = sink + picture->width;
            if (auto font = catalogue.font(name)) sink = sink + font->lineHeight;
            if (auto particle = catalogue.particle(name)) sink = sink + particle->totalTime();
        }
        if (auto armature = catalogue.armature(name))
            sink = sink + static_cast<float>(armature->movements.size());
        if (auto sound = catalogue.sound(name)) sink = sink + sound->duration;
    }
    (void)sink;
    return 0;
}
