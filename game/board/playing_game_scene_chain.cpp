// Chain input: the finger's point, the 0.02 s chain check, linking, backing up, loops, the storm
// marker, light rings and the line-blast preview.
#include <cstdlib>

#include "engine/action/actions.h"
#include "engine/base/format.h"
#include "engine/input/event_listener.h"
#include "engine/scene/sprite.h"
#include "game/board/blast_patterns.h"
#include "game/board/board_helpers.h"
#include "game/board/board_tags.h"
#include "game/board/playing_game_scene.h"
#include "game/board/tutorial_tips.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

namespace {

// Steps count how many links the head is past the marker's own link. They are clamped to 0 to 4,
// so 2 gives 1.2, and 9 or more links stay at 1.6.
float MarkerScaleFor(int steps) {
    static const float kScales[] = {0.8f, 1.0f, 1.2f, 1.4f, 1.6f};
    return kScales[steps < 0 ? 0 : steps > 4 ? 4 : steps];
}

}  // namespace

// ---- model helpers ---------------------------------------------------------------------------

FruitData* PlayingGameScene::FruitRecordOf(Node* piece) {
    return m_Model.FruitOf(piece);
}

Node* PlayingGameScene::PieceAt(int cell) const {
    return m_Model.PieceAt(cell);
}

int PlayingGameScene::LinkColorAt(int cell) {
    return m_Model.LinkColorAt(cell);
}

bool PlayingGameScene::AreNeighbours(int a, int b) {
    return ::AreNeighbours(a, b);
}

// The tag has to follow the piece, because Check_Fruit_Cut reads a touched piece's cell from its
// tag and not from the loop index.
void PlayingGameScene::MovePieceTo(int from, int to) {
    if (Node* piece = m_Model.MovePiece(from, to)) piece->setTag(to);
}

// The record goes first, while the pointer is still a valid key; removeFromParent may free the
// node. EmptyCell is not called here, so the model's cell is a separate step for the caller.
void PlayingGameScene::RemovePiece(Node* piece) {
    if (!piece) return;
    m_FruitMap.erase(piece);
    piece->removeFromParent();
}

void PlayingGameScene::EmptyCell(int cell) {
    m_Model.EmptyCell(cell);
}

// ---- touches ---------------------------------------------------------------------------------

bool PlayingGameScene::BoardTouchBegan(Touch* touch, Event* event) {
    if (touch) m_TouchPoint = convertTouchToNodeSpace(touch);
    // While a clear is running the counters still belong to the chain being cleared, so a new
    // touch may move the point but must not reset them.
    if (m_iClearing == 0) {
        m_iChainLength = 0;
        m_iTurnBlastNum = 0;
        m_iChainColor = 0;
    }
    m_bMoveMade = 0;
    unschedule(SCHEDULE_SELECTOR(PlayingGameScene::Switch_Tip_Show));
    // Returning true claims the touch, which is what makes the move events of the same finger
    // arrive.
    return true;
}

// Only the point is stored. Linking happens in Check_Fruit_Cut, so several moves between two
// checks count as one, the last.
void PlayingGameScene::BoardTouchMoved(Touch* touch, Event* event) {
    if (touch) m_TouchPoint = convertTouchToNodeSpace(touch);
}

// ---- the chain check -------------------------------------------------------------------------

void PlayingGameScene::Check_Fruit_Cut(float dt) {
    const bool knife = m_pStormKnife != nullptr;
    // A point of exactly (0, 0) stands for no finger. The knife needs no touch, so it skips this
    // test.
    if (!knife && m_TouchPoint.x == 0 && m_TouchPoint.y == 0) return;
    if (m_iRoadRolling == 1) return;
    int radius = 30;
    if (knife) {
        // The knife takes the place of the finger: its position overwrites the touch point and its
        // scale sets the reach, so the loop below serves both.
        m_TouchPoint = m_pStormKnife->getPosition();
        radius = StormRadius(m_pStormKnife->getScale());
    } else if (m_iClearing == 1 || m_iMovesLeft < 1 || m_iLevelOver == 1) {
        // Once the level is decided the finger links nothing, even with the touch switch on.
        return;
    }

    for (int c = 0; c < kBoardCells; ++c) {
        Node* piece = PieceAt(c);
        if (!piece) continue;
        // This comes before the reach test, so a carried piece ends the pass as soon as the loop
        // meets it, even if it is far from the finger.
        if (piece->getActionByTag(board_tag::kCarryAction)) return;
        if (!WithinReach(m_TouchPoint, piece->getPosition(), radius)) continue;
        const FruitData* fruit = FruitRecordOf(piece);
        if (!fruit) return;
        const int code = fruit->m_iType;
        const int cell = piece->getTag();
        const int colour = FruitLinkColor(code);

        if (!knife) {
            // A cell is handled once per visit. It is noted before the refusals below, so a
            // refused cell is not tried again until the finger has entered another one. Without
            // this, a resting finger would send its cell to AddCutedTag on every check.
            if (cell == m_iFingerCell) return;
            m_iFingerCell = cell;
        }
        if (cell > 71) return;
        // A chain with a colour takes that colour and 13. With chain colour 3, a piece of 3 or 13
        // goes on and a piece of 5 is refused.
        if (m_iChainColor >= 1 && colour != 13 && colour != m_iChainColor) return;
        if (m_Cubes[cell].m_iCover == CoverLouver) return;
        if (m_iChainColor == 14 && colour == 13) return;
        // The tutorial only limits the start. Once the chain has a colour this test is skipped and
        // the ordinary rules apply.
        if (m_iChainColor == 0 && m_pTipFinger) {
            if (!tutorial_tips::StartsTheAskedChain(TipCells(m_iTipStep), cell)) return;
            m_iTipState = 1;
        }
        if (knife) {
            StormSweepPiece(piece, cell, code);
            continue;
        }
        if (m_iToolInUse >= 1 && m_iToolInUse <= 3) {
            UseToolOnFruit(piece);
            return;
        }
        // The chain colour must be set before AddCutedTag, which refuses a piece other than 13
        // while the colour is below 1. The colour test above has already passed, so this either
        // starts the colour or repeats it.
        if (colour < 7) {
            m_iChainColor = colour;
        } else if (colour == 13) {
            // a colour ball keeps the chain's colour
        } else if (colour == 14) {
            // Colour 0 with a length above 0 is a chain made of colour balls so far. It cannot
            // turn into a 14 chain, just as a 14 chain refuses a ball.
            if (m_iChainColor == 0 && m_iChainLength > 0) return;
            m_iChainColor = 14;
        } else {
            // With colour 0 the AddCutedTag call below turns the piece down, so these kinds never
            // join a chain.
            m_iChainColor = 0;
        }
        AddCutedTag(cell, colour);
        return;
    }
}

// Returns null if the armature can't be created or the movement doesn't start. Otherwise the scene
// owns the result and it removes itself when the movement completes, so a caller must not keep the
// pointer beyond that.
Armature* PlayingGameScene::PlayOnceAt(const std::string& armatureName, Vec2 at, int z, int tag,
                                       int movement) {
    Armature* armature = Armature::create(armatureName);
    if (!armature) return nullptr;
    armature->setPosition(at);
    addChild(armature, z, tag);
    armature->getAnimation()->setMovementEventCallFunc(
        [](Armature* a, MovementEventType type, const std::string&) {
            if (type == COMPLETE) a->removeFromParent();
        });
    armature->getAnimation()->playWithIndex(movement);
    // An armature without that movement would never end and would block its cell's tag.
    if (!armature->getAnimation()->isPlaying()) {
        armature->removeFromParent();
        return nullptr;
    }
    return armature;
}

// ---- linking ---------------------------------------------------------------------------------

void PlayingGameScene::UndoChainPiece(int cell, bool loopEnd) {
    Node* piece = PieceAt(cell);
    if (!piece) return;
    if (loopEnd) {
        // The repeated first cell of a loop: only the loop goes, the first cell stays linked.
        if (Node* highlight = piece->getChildByTag(board_tag::kHighlight))
            highlight->removeChildByTag(board_tag::kHighlightBubble);
        piece->setLocalZOrder(-1);
        return;
    }
    piece->stopActionByTag(board_tag::kBreatheAction);
    // The breathing may have been stopped halfway, so the piece is eased back to full size.
    piece->runAction(ScaleTo::create(0.2f, 1.0f));
    piece->removeChildByTag(board_tag::kHighlight);
    piece->removeChildByTag(board_tag::kRowRing);
    piece->removeChildByTag(board_tag::kColumnRing);
    // HighlightChainPiece doesn't count marks on a locked piece, so they must not be subtracted
    // here either.
    if (!piece->getChildByTag(board_tag::kLock)) {
        // Line state: below 0 no blast, 0 a row, 1 a column, 2 both. Losing a row mark turns 2
        // into 1 and 0 into -1; the column case below mirrors it.
        if (piece->getChildByTag(board_tag::kRowMark)) {
            if (m_iLineState == 2)
                m_iLineState = 1;
            else if (m_iLineState == 0)
                m_iLineState = -1;
        }
        if (piece->getChildByTag(board_tag::kColumnMark)) {
            if (m_iLineState == 2)
                m_iLineState = 0;
            else if (m_iLineState == 1)
                m_iLineState = -1;
        }
    }
    if (piece->getChildByTag(board_tag::kStorm) && m_pRedMarker) RemoveRedMarker();
}

// The pointers are cleared because the nodes may be gone after removal, and because AddCutedTag
// takes a null marker as leave to make a new one.
void PlayingGameScene::RemoveRedMarker() {
    if (m_pRedMarker) m_pRedMarker->removeFromParent();
    if (m_pRedRotate) m_pRedRotate->removeFromParent();
    m_pRedMarker = nullptr;
    m_pRedRotate = nullptr;
    m_iRedMarkerIndex = -1;
}

// Keeps links 0 to keep and undoes the rest. With ten links and keep 4, links 5 to 9 go and the
// length becomes 5. Passing the head's index undoes nothing.
void PlayingGameScene::UndoChainFrom(int keep) {
    const int first = m_iChainCell[0];
    // Read before the loop, since UndoChainPiece changes the state as it goes.
    const int stateBefore = m_iLineState;
    bool undone = false;
    for (int k = keep + 1; k < kBoardCells && m_iChainCell[k] >= 0; ++k) {
        // A loop's end is the first cell again, at index 4 or later, with nothing after it. The
        // walk goes upwards, so the next entry has not been wiped yet and can be tested for -1.
        const bool loopEnd =
            k >= 4 && m_iChainCell[k] == first && (k + 1 >= kBoardCells || m_iChainCell[k + 1] < 0);
        UndoChainPiece(m_iChainCell[k], loopEnd);
        // Line k joins links k - 1 and k, so it goes together with link k.
        removeChildByTag(board_tag::kChainLine + k);
        m_iChainCell[k] = -1;
        --m_iChainLength;
        undone = true;
    }
    // The step rules lose count when two marks of one kind were linked (state 2 falls to the
    // other kind's state when one of them goes), so the state is read again from what is left.
    if (undone) m_iLineState = LineStateOfChain(stateBefore);
}

// Counts the marks left on unlocked linked pieces. One row mark gives 0, one column mark 1, and
// two or more of either kind 2, because a second mark of the same kind acts as the other kind.
int PlayingGameScene::LineStateOfChain(int stateBefore) {
    int horizontal = 0, vertical = 0;
    for (int k = 0; k < m_iChainLength && k < kBoardCells; ++k) {
        const int cell = m_iChainCell[k];
        if (k > 0 && cell == m_iChainCell[0]) continue;  // a loop's repeated first cell
        Node* piece = PieceAt(cell);
        if (!piece || piece->getChildByTag(board_tag::kLock)) continue;
        if (piece->getChildByTag(board_tag::kRowMark)) ++horizontal;
        if (piece->getChildByTag(board_tag::kColumnMark)) ++vertical;
    }
    // -2 means the preview is already wiped and stays so; any other earlier state becomes -1,
    // which makes UpdateTotalScore wipe it once.
    if (horizontal + vertical == 0) return stateBefore == -2 ? -2 : -1;
    if (horizontal + vertical >= 2) return 2;
    return horizontal == 1 ? 0 : 1;
}

void PlayingGameScene::MarkerFollowHead(int index, int cell) {
    if (!m_pRedMarker) return;
    // The chain was backed up to before the link that brought the marker, so the marker goes.
    // Backing up to that very link keeps it, at the smallest scale.
    if (index < m_iRedMarkerIndex) {
        RemoveRedMarker();
        return;
    }
    // An earlier grow still running would fight the new one over the scale.
    m_pRedMarker->stopActionByTag(board_tag::kMarkerGrowAction);
    Action* grow = ScaleTo::create(0.2f, MarkerScaleFor(index - m_iRedMarkerIndex));
    grow->setTag(board_tag::kMarkerGrowAction);
    m_pRedMarker->runAction(grow);
    if (Node* piece = PieceAt(cell)) {
        m_pRedMarker->setPosition(piece->getPosition());
        if (m_pRedRotate) m_pRedRotate->setPosition(piece->getPosition());
    }
}

void PlayingGameScene::BlastsFollowHead() {
    // Crossing blasts found from the previous head may no longer apply; the lists start again from
    // the head, and the marks go with them so that the next preview finds every crossing again.
    m_iRowBlastCell.fill(-1);
    m_iColumnBlastCell.fill(-1);
    for (int cell = 0; cell < kBoardCells; ++cell) removeChildByTag(board_tag::kBlastMark + cell);
    // Without a chain there is no head, and the index below would be -1.
    if (m_iChainLength <= 0) return;
    const int head = m_iChainCell[m_iChainLength - 1];
    // State 2 seeds both lists. The state must be settled before this method runs, which is why
    // AddCutedTag calls it after highlighting or undoing.
    if (m_iLineState == 0 || m_iLineState == 2) m_iRowBlastCell[0] = head;
    if (m_iLineState == 1 || m_iLineState == 2) m_iColumnBlastCell[0] = head;
}

bool PlayingGameScene::CrossbarRefuses(int p, int cell) const {
    return ::CrossbarRefuses(m_Model, p, cell);
}

// Returns 1 only when a link was added. Backing up, collapsing a loop and refusals all return 0.
int PlayingGameScene::AddCutedTag(int cell, int colour) {
    if (cell > 71 || cell < 0) return 0;
    if ((colour != 13 && m_iChainColor < 1) || m_iRoadRolling == 1) return 0;
    Node* piece = PieceAt(cell);
    if (!piece) return 0;

    const bool highlighted = piece->getChildByTag(board_tag::kHighlight) != nullptr;
    int from = m_iChainLength;
    // A highlighted cell is searched for from the start, which means backing up. The exception is
    // the first cell once four links exist: the search then starts past the end, finds nothing,
    // and the cell can close a loop as link 4 or later.
    if (highlighted && !(cell == m_iChainCell[0] && m_iChainLength >= 4)) from = 0;
    int found = -1;
    for (int k = from; k < kBoardCells && m_iChainCell[k] >= 0; ++k) {
        if (m_iChainCell[k] == cell) {
            found = k;
            break;
        }
    }
    if (found >= 0) {
        // The found link becomes the head again. Going back to B in A, B, C, D finds index 1 and
        // undoes C and D.
        UndoChainFrom(found);
        MarkerFollowHead(found, cell);
        BlastsFollowHead();
        return 0;
    }

    const int i = m_iChainLength;
    if (i >= kBoardCells) return 0;
    if (i > 0) {
        const int p = m_iChainCell[i - 1];
        if (!AreNeighbours(p, cell)) {
            // The finger went back to the first cell from a head that isn't beside it. With five
            // or more links the chain falls back to that one cell; with fewer, nothing changes.
            if (i >= 5 && cell == m_iChainCell[0]) {
                UndoChainFrom(0);
                MarkerFollowHead(0, cell);
                BlastsFollowHead();
            }
            return 0;
        }
        if (CrossbarRefuses(p, cell)) return 0;
    }

    m_iChainCell[i] = cell;
    ++m_iChainLength;
    // A loop's repeated first cell is already highlighted. Doing it again would count its marks
    // twice. The length is raised before this call because the note is worked out from it.
    if (!highlighted) HighlightChainPiece(piece, cell, i);

    if (i >= 4 && cell == m_iChainCell[0]) {
        // Lifts the piece while it carries the loop bubble; UndoChainPiece sets it back to -1 when
        // the loop is undone.
        piece->setLocalZOrder(0);
        if (Node* highlight = piece->getChildByTag(board_tag::kHighlight)) {
            if (Sprite* bubble = MakeBoardSprite("Hint.png", false)) {
                bubble->setPosition(highlight->getContentSize().width / 2,
                                    highlight->getContentSize().height / 2 + 30);
                highlight->addChild(bubble, 1, board_tag::kHighlightBubble);
                if (m_iChainColor >= 1 && m_iChainColor <= 6) {
                    if (Sprite* bee = MakeBoardSprite(formatName64("Bee_%d.png", m_iChainColor), true)) {
                        bee->setScale(0.8f);
                        bee->setPosition(CentreOf(bubble));
                        bubble->addChild(bee);
                    }
                }
            }
        }
    }

    // The marker comes with the ninth link or with a storm piece, whichever is first. Its index is
    // kept so that MarkerFollowHead can size it and drop it on backing up.
    if (!m_pRedMarker && (i == 8 || piece->getChildByTag(board_tag::kStorm))) {
        if (m_iNewestLevel > 2 || m_iGameMode == ModeChallenge) {
            if (Sprite* marker = MakeBoardSprite("Red_Circle.png", false)) {
                // Starts at nothing; the MarkerFollowHead call below grows it to 0.8.
                marker->setScale(0);
                addChild(marker, -3);
                m_pRedMarker = marker;
                m_iRedMarkerIndex = i;
            }
        }
    }
    if (m_pRedMarker) {
        if (!m_pRedRotate) {
            if (Sprite* ring = MakeBoardSprite("Red_Rotate.png", false)) {
                ring->setScale(0.4f);
                addChild(ring, -2);
                ring->runAction(RepeatForever::create(RotateBy::create(0.6f, -180)));
                m_pRedRotate = ring;
                MusicPlayManager::instance()->PlaySoundEffect("Music/Red_Select.mp3");
            }
        }
        MarkerFollowHead(i, cell);
    }

    BlastsFollowHead();
    if (i >= 1) PutLineOnFruit(m_iChainCell[i - 1], cell, i);
    return 1;
}

void PlayingGameScene::HighlightChainPiece(Node* piece, int cell, int i) {
    if (Sprite* flash = MakeBoardSprite("Select_Light.png", false)) {
        flash->setPosition(piece->getPosition());
        flash->setScale(0.5f);
        addChild(flash, 2);
        flash->runAction(Sequence::create(ScaleTo::create(0.2f, 1.1f), RemoveSelf::create()));
    }
    // A piece that is already breathing must not get a second endless action on the same scale.
    if (!piece->getActionByTag(board_tag::kBreatheAction)) {
        Action* breathe = RepeatForever::create(
            Sequence::create(ScaleTo::create(0.5f, 1.1f, 1.05f), ScaleTo::create(0.5f, 1, 1),
                             ScaleTo::create(0.5f, 1.05f, 1.1f), ScaleTo::create(0.5f, 1, 1)));
        breathe->setTag(board_tag::kBreatheAction);
        piece->runAction(breathe);
    }
    // The length already includes this piece, so the first link plays note 0 and the twelfth note
    // 11; the thirteenth starts again at 0.
    int note = m_iChainLength - 1;
    if (note > 11) note %= 12;
    MusicPlayManager::instance()->PlayFruitLineEffect(note);

    const bool bomb = piece->getChildByTag(board_tag::kBombNumber) != nullptr;
    const int cellCode = m_Cubes[cell].m_iType;
    const FruitData* fruit = FruitRecordOf(piece);
    const int colour = fruit ? FruitLinkColor(fruit->m_iType) : 0;
    std::string light, red;
    // The order of these cases decides. A 14 chain overrides the piece's own kind, a bee is told
    // by its opacity alone, and the egg, pest and chameleon cases use the cell's code, not the
    // fruit record.
    if (m_iChainColor == 14) {
        light = bomb ? "HLight_Bomb.png" : "Coconut_Light_Small.png";
        red = bomb ? "HLight_Bomb.png" : "Coconut_Light_Red.png";
    } else if (piece->getOpacity() == kBeeOpacity) {
        light = "Bee_Light_Small.png";
        red = "Bee_Light_Red.png";
    } else if (colour == 13 || bomb) {
        light = "HLight_Bomb.png";
        red = "Red_HLight_Bomb.png";
    } else if (cellCode >= 61 && cellCode <= 66) {
        light = "PaintedEgg_Light_Small.png";
        red = "PaintedEgg_Light_Red.png";
    } else if (cellCode >= 51 && cellCode <= 56) {
        light = "Pest_Light_Small.png";
        red = "Pest_Light_Red.png";
        piece->removeChildByTag(board_tag::kColourLight);
    } else if (cellCode >= 41 && cellCode <= 46) {
        light = "Chameleon_Light_Small.png";
        red = "Chameleon_Light_Red.png";
    } else {
        light = formatName64("Light%d.png", m_iChainColor);
        red = formatName64("Red_HLight%d.png", m_iChainColor);
    }
    if (Sprite* highlight = MakeBoardSprite(light, false)) {
        highlight->setPosition(CentreOf(piece));
        piece->addChild(highlight, 1, board_tag::kHighlight);
        // From the seventh link on a red light is added. It lies behind the highlight for indexes
        // 6 to 8 and in front from 9, dimmed at 9 and 10 and at full strength from 11.
        if (i >= 6) {
            if (Sprite* redLight = MakeBoardSprite(red, false)) {
                redLight->setPosition(CentreOf(highlight));
                if (i == 9 || i == 10) redLight->setOpacity(160);
                highlight->addChild(redLight, i <= 8 ? -2 : 1);
            }
        }
    }

    if (!piece->getChildByTag(board_tag::kLock)) {
        const auto turn = [](Node* mark) {
            // A second mark of the same kind is turned a quarter, to show that it now blasts
            // across the first.
            if (mark && mark->getRotation() != 90) mark->runAction(RotateTo::create(0.3f, 90));
        };
        // Both marks are tested in turn, so a piece that has both goes from no blast to 0 here and
        // to 2 in the column case.
        if (Node* h = piece->getChildByTag(board_tag::kRowMark)) {
            if (m_iLineState < 0)
                m_iLineState = 0;
            else if (m_iLineState == 1)
                m_iLineState = 2;
            else if (m_iLineState == 0) {
                m_iLineState = 2;
                turn(h);
            }
        }
        if (Node* v = piece->getChildByTag(board_tag::kColumnMark)) {
            if (m_iLineState < 0)
                m_iLineState = 1;
            else if (m_iLineState == 0)
                m_iLineState = 2;
            else if (m_iLineState == 1) {
                m_iLineState = 2;
                turn(v);
            }
        }
    }
}

void PlayingGameScene::PutLineOnFruit(int from, int to, int index) {
    Node* a = PieceAt(from);
    Node* b = PieceAt(to);
    if (!a || !b) return;
    const int ax = static_cast<int>(a->getPositionX()), ay = static_cast<int>(a->getPositionY());
    const int dx = static_cast<int>(b->getPositionX()) - ax, dy = static_cast<int>(b->getPositionY()) - ay;
    const int hx = dx / 2, hy = dy / 2;
    int kind;
    Vec2 at;
    // Piece positions are cut to whole numbers, so a difference of one either way still counts as
    // straight.
    if (dx >= -1 && dx <= 1) {
        kind = 1;
        at = Vec2(static_cast<float>(ax), static_cast<float>(ay + hy));
    } else if (dy >= -1 && dy <= 1) {
        kind = 2;
        at = Vec2(static_cast<float>(ax + hx), static_cast<float>(ay));
    } else {
        // Integer division picks the diagonal: half steps of 30 and 30 give 1 and kind 3, while 30
        // and -30 give -1 and kind 4.
        kind = (hx != 0 && hy / hx >= 1) ? 3 : 4;
        at = Vec2(static_cast<float>(ax + hx), static_cast<float>(ay + hy));
    }
    Sprite* line =
        MakeBoardSprite(formatName64(index > 9 ? "QV_Red_Line_%d.png" : "QV_Line_%d.png", kind), false);
    if (!line) return;
    line->setPosition(at);
    // The tag must name one line only, or UndoChainFrom would remove just one of two.
    removeChildByTag(board_tag::kChainLine + index);
    addChild(line, -3, board_tag::kChainLine + index);
}

void PlayingGameScene::AddLightOnFruit(int cell, int ringTag) {
    if (cell > 71 || cell < 0 || m_iCurrentLevel == 0) return;
    Node* piece = PieceAt(cell);
    // UpdateTotalScore asks for the same rings again and again, so a ring already there ends the
    // call before the sound. The first cell gets none, which also covers the end of a loop.
    if (!piece || piece->getChildByTag(ringTag) || cell == m_iChainCell[0]) return;
    MusicPlayManager::instance()->PlaySoundEffect("Music/StarShin1.mp3");
    piece->setLocalZOrder(-1);
    if (Sprite* flash = MakeBoardSprite("Ring1.png", false)) {
        flash->setPosition(piece->getPosition());
        flash->setScale(0.3f);
        addChild(flash, 2);
        flash->runAction(Sequence::create(
            Spawn::create(ScaleTo::create(0.4f, 1.0f), FadeTo::create(0.4f, 255)), RemoveSelf::create()));
    }
    if (Sprite* ring = MakeBoardSprite("QV_GameEffect_LightCircle.png", false)) {
        ring->setPosition(CentreOf(piece));
        piece->addChild(ring, -1, ringTag);
        ring->runAction(RepeatForever::create(RotateBy::create(6.0f, 180)));
        if (Sprite* inner = MakeBoardSprite("QV_GameEffect_LightCircle1.png", false)) {
            inner->setPosition(CentreOf(ring));
            ring->addChild(inner, 1);
            inner->runAction(RepeatForever::create(RotateBy::create(8.0f, 180)));
        }
    }
}

void PlayingGameScene::UpdateTotalScore(float dt) {
    // Preview of the line blasts the chain will set off.
    if (m_iLineState == -1) {
        // Wipes the preview once; -2 then keeps later passes from doing it again.
        SetBlankCube(-1, 0);
        m_iLineState = -2;
    } else if ((m_iLineState == 0 && m_iRowBlastCell[0] >= 0) ||
               (m_iLineState == 1 && m_iColumnBlastCell[0] >= 0) ||
               (m_iLineState == 2 && m_iRowBlastCell[0] >= 0)) {
        CheckBlankCubeNum(0);
    }

    // Light rings on the 6th, 10th, 13th, ... cells of a long chain.
    if (m_iChainLength > 5 && m_iChainCell[5] >= 0) {
        Node* sixth = PieceAt(m_iChainCell[5]);
        if (sixth &&
            !(sixth->getChildByTag(board_tag::kRowRing) && sixth->getChildByTag(board_tag::kColumnRing))) {
            // The direction from the first to the sixth cell picks the first ring. One column and
            // four rows apart gives a column ring; a tie gives a row ring.
            const int dc = std::abs(CellColumn(m_iChainCell[5]) - CellColumn(m_iChainCell[0]));
            const int dr = std::abs(CellRow(m_iChainCell[5]) - CellRow(m_iChainCell[0]));
            const int firstKind = dc < dr ? board_tag::kColumnRing : board_tag::kRowRing;
            AddLightOnFruit(m_iChainCell[5], firstKind);
            int kind = firstKind == board_tag::kRowRing ? board_tag::kColumnRing : board_tag::kRowRing;
            // The kinds alternate. If the sixth cell has a row ring, the tenth gets a column ring
            // and the thirteenth a row ring. The kind flips even when AddLightOnFruit skips a
            // cell, so each index gets the same kind on every pass.
            for (int k = 9; k <= 42 && k < m_iChainLength && m_iChainCell[k] >= 0; k += 3) {
                AddLightOnFruit(m_iChainCell[k], kind);
                kind = kind == board_tag::kRowRing ? board_tag::kColumnRing : board_tag::kRowRing;
            }
        }
    }

    DispatchFairyFlyers();
}
