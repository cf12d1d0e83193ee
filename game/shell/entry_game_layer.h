#pragma once
// The title screen and first scene of every launch. On a cold start it spreads the start-up
// work over four one-shot steps of the first second while the title animation plays.
#include "engine/base/geometry.h"
#include "engine/scene/layer.h"
#include "game/online/account_calls.h"
#include "game/shell/screen_create.h"

namespace engine {
class MenuItem;
class Scene;
class Ref;
}  // namespace engine

class EntryGameLayer : public engine::Layer, public EntryAccountCalls {
public:
    static engine::Scene* scene();
    GAME_CREATE_FUNC(EntryGameLayer)

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void LoadDataBegin1(float dt);
    void LoadDataBegin2(float dt);
    void LoadDataBegin3(float dt);
    void StartNextScene(float dt);
    void StartActionSchedule(float dt);

    void MenuItemCallBack(engine::Ref* sender);
    void ChenJiuCallFor(engine::Ref* sender) override;
    void FaceBookCallFor(engine::Ref* sender);
    void DeleteAccountCallFor(engine::Ref* sender);
    void PrivacyPolicyCallFor(engine::Ref* sender);
    using engine::Layer::onKeyReleased;
    void onKeyReleased(int keyCode);

    int m_iLevelOfCurrent = 0;
    engine::Size m_visibleSize;
    engine::MenuItem* m_pPlayButton = nullptr;
    int m_iUserLanguage = 0;
    int m_iPlayPressed = 0;
    int m_iSizeFitX = 0;
    int m_iSizeFitY = 0;

protected:
    EntryGameLayer() = default;
};

// Exported to the app's Java side; it returns at once and does nothing.
extern "C" void Java_com_ZaziVizize_onGameCall();
