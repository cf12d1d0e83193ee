#pragma once
// The pause panel: a column of five buttons that rises out of the board's pause button (close,
// quit, and the music, sound and vibration switches). Any touch outside the buttons closes it;
// quit goes on to the quit confirmation once a move has been played, and straight back to the
// level map before the first move.
#include "game/board/board_dialog_calls.h"
#include "game/shell/level_data.h"
#include "game/shell/modal_layer.h"

namespace engine {
class MenuItemImage;
class Node;
}  // namespace engine

class PausePlayLayer : public ModalDialog<BoardDialogCalls> {
public:
    // The menu's tag in the panel and the buttons' tags in the menu.
    static constexpr int kMenuTag = 1;
    static constexpr int kQuitTag = 1;
    static constexpr int kCloseTag = 2;
    static constexpr int kMusicTag = 3;
    static constexpr int kSoundTag = 4;
    static constexpr int kShakeTag = 5;
    // The off markers, children of their switches.
    static constexpr int kMusicOffTag = 6;
    static constexpr int kSoundOffTag = 8;
    static constexpr int kShakeOffTag = 10;

    static PausePlayLayer* create(OpenerLink<BoardDialogCalls> board = {});
    bool init() override;

    // Close (also any touch outside the buttons): the buttons sink back, and 0.3 s later the
    // board plays on and the panel goes.
    void NextSceneCallBack(engine::Ref* sender);
    // Quit.
    void ReturnToolCallBack(engine::Ref* sender);
    // The music switch and the sound-effects switch (each named for the other's word).
    void SoundCallback(engine::Ref* sender);
    void MusicCallback(engine::Ref* sender);
    void ShakeCallback(engine::Ref* sender);
    void RemoveItself(engine::Node* node);

    engine::MenuItemImage* Item(int tag) const;

protected:
    PausePlayLayer() = default;

private:
    engine::Vec2 Home() const;
    // Puts the off marker on `item` or takes it away.
    static void SetOffMarker(engine::MenuItemImage* item, const char* picture, int tag, bool off);

    engine::WeakRef<engine::MenuItemImage> m_pQuitItem;
    engine::WeakRef<engine::MenuItemImage> m_pCloseItem;
    engine::WeakRef<engine::MenuItemImage> m_pMusicItem;
    engine::WeakRef<engine::MenuItemImage> m_pSoundItem;
    engine::WeakRef<engine::MenuItemImage> m_pShakeItem;
    int m_iNewestLevel = 0;
    int m_iCurrentLevel = 0;
    LevelData m_LevelData;
    int m_iLimitMoves = 0;
    int m_iQuitPressed = 0;
    int m_iColumnX = 0;
    int m_iFitY = 0;
};
