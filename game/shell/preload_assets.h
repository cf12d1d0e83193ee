#pragma once
// The armatures, music and effects registered and preloaded during a cold start.

// Registers every armature of the screens and preloads the music and effects (the cold
// start's second loading call).
void PreloadGameAssets();
// Registers the level map's armatures named in "LevelChooseScene.plist" (the cold start's
// third loading call).
void PreloadMapArmatures();
// Registers base B as B + "0.png", B + "0.plist" and B + ".ExportJson".
void RegisterArmatureEntry(const char* base);
