/*
 * Builds a modal screen from one ModalStyle, attaches it to a parent and later plays it out.
 * InitModal stores the style that OpenOn and PlayExit switch on, so it runs first; until then both
 * see the default style, which has no motion. The backdrop and the panel are only weakly held, so
 * the motions cope with either being gone.
 */
#include "game/shell/modal_layer.h"

#include <vector>

#include "engine/action/actions.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/scene/layer_color.h"

using namespace engine;

namespace {

constexpr float kSlidePast = 30;
constexpr float kPopStart = 0.7f;

}  // namespace

bool ModalLayer::InitModal(const ModalStyle& style) {
    if (!Layer::init()) return false;
    m_Style = style;

    if (style.swallowTouches) {
        // Every touch that begins while the screen is up is claimed here; the screen's own
        // menus are served before it and still take theirs.
        auto* modal = EventListenerTouchOneByOne::create();
        modal->setSwallowTouches(true);
        modal->onTouchBegan = [](Touch*, Event*) { return true; };
        modal->onTouchMoved = [](Touch*, Event*) {};
        modal->onTouchEnded = [](Touch*, Event*) {};
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(modal, this);
    }

    if (style.backdropOpacity > 0) {
        // With a fade the layer starts clear and FadeTo raises it: opacity 150 over 0.5 s starts
        // at 0. With no fade it starts at 150 and needs no action.
        const std::uint8_t start = style.backdropFadeIn > 0 ? 0 : style.backdropOpacity;
        if (LayerColor* dark = LayerColor::create(Color4B(0, 0, 0, start))) {
            addChild(dark, -10);
            if (style.backdropFadeIn > 0)
                dark->runAction(FadeTo::create(style.backdropFadeIn, style.backdropOpacity));
            m_pBackdrop = dark;
        }
    }
    setKeyboardEnabled(true);
    return true;
}

void ModalLayer::OpenOn(Node* parent, int z, int tag) {
    if (!parent) return;
    switch (m_Style.entrance) {
        case ModalStyle::Entrance::None:
            setPosition(0, 0);
            parent->addChild(this, z, tag);
            break;
        case ModalStyle::Entrance::SlideFromLeft: {
            const float width = Director::getInstance()->getVisibleSize().width;
            // The start position is set before the layer is attached, so it is not shown at home
            // first. A visible width of 720 gives x from -720 to 30 and then 0, half a second in
            // all.
            setPosition(-width, 0);
            parent->addChild(this, z, tag);
            runAction(Sequence::create(MoveTo::create(0.35f, Vec2(kSlidePast, 0)),
                                       MoveTo::create(0.15f, Vec2(0, 0))));
            break;
        }
        case ModalStyle::Entrance::Pop: {
            setPosition(0, 0);
            parent->addChild(this, z, tag);
            // Scaling the panel alone leaves the backdrop covering the full area. A screen that
            // wants this calls SetPanel before OpenOn; otherwise the whole layer scales, backdrop
            // included.
            Node* panel = PanelOrSelf();
            panel->setScale(kPopStart);
            panel->runAction(Sequence::create(ScaleTo::create(0.17f, 1.1f), ScaleTo::create(0.12f, 1.0f)));
            break;
        }
    }
}

void ModalLayer::PlayExit(std::function<void()> done) {
    std::vector<FiniteTimeAction*> steps;
    Node* mover = this;
    float seconds = 0;
    switch (m_Style.exit) {
        case ModalStyle::Exit::None:
            break;
        case ModalStyle::Exit::Rise:
            steps = {DelayTime::create(0.4f), MoveBy::create(0.2f, Vec2(0, -50)),
                     MoveBy::create(0.4f, Vec2(0, 600))};
            // The sum of the steps, 0.4 + 0.2 + 0.4, so that the backdrop's fade ends together
            // with the motion. Change it whenever a step's time changes.
            seconds = 1.0f;
            break;
        case ModalStyle::Exit::Pop:
            mover = PanelOrSelf();
            steps = {ScaleTo::create(0.16f, 1.12f), ScaleTo::create(0.15f, kPopStart)};
            seconds = 0.31f;
            break;
    }
    if (steps.empty()) {
        // The call-back may remove this screen and drop its last reference; the extra one keeps it
        // alive until the call-back returns.
        RefPtr<ModalLayer> keep(this);
        if (done) done();
        return;
    }
    if (Node* dark = m_pBackdrop.get()) dark->runAction(FadeTo::create(seconds, 0));
    steps.push_back(CallFunc::create([this, done = std::move(done)] {
        RefPtr<ModalLayer> keep(this);
        if (done) done();
    }));
    mover->runAction(Sequence::create(steps));
}

void ModalLayer::LeaveThen(const std::function<void()>& after) {
    // Taken before the removal, because the parent may hold the last reference and `after` still
    // has to run on a living screen.
    RefPtr<ModalLayer> keep(this);
    removeFromParentAndCleanup(true);
    if (after) after();
}

void ModalLayer::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::KEY_BACK) OnBackKey();
}
