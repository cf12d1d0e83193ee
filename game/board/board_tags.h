#pragma once
// Every tag the board layer gives its nodes and actions, in one place. A "base" takes a cell
// (0..71), a slot or a count added to it; the ranges of one parent must stay apart, and
// tests/game/board/board_tags_test.cpp holds them to it. Two numbers of the game's design do
// collide on the board layer (the louver of cell 66 or 67 and the red warning lights, a moves
// badge and a maker flyer): those nodes are held by handle, never looked up by these tags.

namespace board_tag {

// ---- children of the board layer ----------------------------------------------------------
// A piece picture is tagged with its cell (0..71).
inline constexpr int kPiece = 0;
inline constexpr int kBackground = 99;
inline constexpr int kHudMenu = 101;          // the pause and booster buttons
inline constexpr int kChainLine = 200;        // + chain index, the line to the previous chain cell
inline constexpr int kTargetIcon = 300;       // + target slot 0..3
inline constexpr int kPortalAnimation = 400;  // + cell
inline constexpr int kCrossbar = 500;         // + cell, a crossbar picture
inline constexpr int kLouver = 600;           // + cell; held by handle (see above)
inline constexpr int kRedLight = 666;         // + 0 top, + 1 bottom; held by handle
inline constexpr int kRedLightCount = 2;
inline constexpr int kBlastMark = 700;      // + cell, a line blast's preview mark
inline constexpr int kIce = 800;            // + cell
inline constexpr int kStick = 900;          // + cell
inline constexpr int kRowMarkFlyer = 1100;  // + cell aimed at (fairies wait at + 0..7)
inline constexpr int kColumnMarkFlyer = 1200;
inline constexpr int kColorBallFlyer = 1300;  // + cell
// The booster hint's hand, or the description of the selected booster.
inline constexpr int kHintHand = 1388;
// The booster tutorial's course armature, and the hint hand's shadow that goes with the hand.
// 1300 is also the colour-ball flyer aimed at cell 0: a booster shop opens only while no flyer
// is out, so the two never meet.
inline constexpr int kBoosterTutorial = 1300;
inline constexpr int kBoosterDescription = 1389;
inline constexpr int kHitEffect = 1400;    // + cell
inline constexpr int kMakerFlyer = 1500;   // + cell
inline constexpr int kMovesBadge = 1500;   // + moves it adds; held by handle (see above)
inline constexpr int kBeeFlyer = 1600;     // + cell
inline constexpr int kCrack = 1800;        // + cell
inline constexpr int kMachineFlyer = 2000;  // + colour 1..6, a fruit flying to its colour machine
inline constexpr int kBramble = 2300;      // + cell
inline constexpr int kSpawner = 2400;      // + cell
inline constexpr int kThrownFruit = 3200;  // + cell aimed at, a fruit a fruit tree threw
inline constexpr int kTile = 9000;         // + cell, the ground tile
// The reshuffle's swirl (also the end bonus's banner: no reshuffle while either is up) and text.
inline constexpr int kReshuffleSwirl = 1000;
inline constexpr int kReshuffleText = 1001;
inline constexpr int kRocketFlyer = 2200;  // + cell aimed at
inline constexpr int kFairySlots = 8;      // fairies waiting at kRowMarkFlyer/kColumnMarkFlyer + 0..7
inline constexpr int kMaxMovesBadge = 15;  // a continue adds at most this many moves
// Conveyor roads: a piece a road carries is tagged kRoadPassing + kRoadPathSpan * path + the
// index in the path of the cell it moves to, so that no cell's lookup finds it meanwhile.
inline constexpr int kRoadPassing = 6000;
inline constexpr int kRoadPathSpan = 100;
inline constexpr int kRoadPaths = 21;
// energy meters and flyers: a light on its way to the bee board, and an energy flyer, tagged
// with the energy it brings (10 to 30, the tags of pieces: held by handle)
inline constexpr int kBeeLight = 1099;
inline constexpr int kEnergyFlyerLeast = 10;
inline constexpr int kEnergyFlyerMost = 30;
// blasts: a row or column blast's first wave is still moving on that row or column.
inline constexpr int kRowBlastGuard = 1190;     // + row
inline constexpr int kColumnBlastGuard = 1290;  // + column

// ---- children of a piece picture ------------------------------------------------------------
inline constexpr int kRowMark = 0;     // the row line mark
inline constexpr int kColumnMark = 1;  // the column line mark
inline constexpr int kWrapper = 12;
inline constexpr int kRowRing = 15;      // a light ring that becomes a row-mark fairy
inline constexpr int kColumnRing = 25;   // a light ring that becomes a column-mark fairy
inline constexpr int kColourLight = 19;  // the colour light of a gem or a pest
// 22 names three children that never meet on one piece: the chain highlight of a linkable
// piece, the next layer of a layered obstacle (or of double ice), the animation of an obstacle.
inline constexpr int kHighlight = 22;
inline constexpr int kLayer = 22;
inline constexpr int kAnimation = 22;
inline constexpr int kFishAnimation = 21;     // a fishbowl's fish
inline constexpr int kFlyDotLight = 23;       // the light of a piece a flyer aims at
inline constexpr int kCarrierAnimation = 99;  // the monster of a key carrier
inline constexpr int kMonsterAnimation = 11;  // a honey monster's animation
inline constexpr int kBlockAnimation = 11;    // a fed colour obstacle's blast (never on a honey monster)
inline constexpr int kMachineEnergy = 13;     // a colour machine's filling animation
inline constexpr int kSlot = 30;              // + 1..6, the slots of a colour obstacle
inline constexpr int kEffect = 33;            // a special's effect, or a colour machine's energy bar
inline constexpr int kHighlightBubble = 42;   // child of the highlight
inline constexpr int kSwitchMark = 66;
inline constexpr int kRibbon = 100;      // + 1..9, the ribbons of a bow
inline constexpr int kStorm = 111;       // the storm a long chain leaves
inline constexpr int kBombNumber = 200;  // a countdown bomb's number
// 222 names a carrier's load and the move hint's glow, which goes on plain fruits only.
inline constexpr int kCarried = 222;
inline constexpr int kHintGlow = 222;
inline constexpr int kLock = 300;
inline constexpr int kKeyLock = 301;
inline constexpr int kKeyGate = 999;  // child of a tile, the gate of a key column
// The outline lines of a tile: 1 top, 2 bottom, 3 left, 4 right.
inline constexpr int kOutlineTop = 1;
inline constexpr int kOutlineBottom = 2;
inline constexpr int kOutlineLeft = 3;
inline constexpr int kOutlineRight = 4;

// ---- children of the HUD menu (the boosters are 1..3) -----------------------------------------
inline constexpr int kPauseItem = 4;

// ---- children of the top panel and of a booster button ----------------------------------------
inline constexpr int kMovesRing = 22;
inline constexpr int kBoosterBadge = 22;

// ---- children of the running scene -------------------------------------------------------------
inline constexpr int kSceneCover = 22;  // a cover over the board that play's start removes

// ---- children of the dark overlay --------------------------------------------------------------
inline constexpr int kOverlayStencil = 666;

// ---- children of the tutorial overlay ---------------------------------------------------------
inline constexpr int kTipText = 333;  // the pulsing instruction of a step without a finger

// ---- actions --------------------------------------------------------------------------------
inline constexpr int kMarkerGrowAction = 5;
inline constexpr int kFallAction = 10;
inline constexpr int kCarryAction = 11;    // a piece carried by a road or a portal
inline constexpr int kFlyerGoAction = 22;  // a flyer on its way to its target
inline constexpr int kHintPulseAction = 22;
inline constexpr int kBreatheAction = 23;
inline constexpr int kFlightAction = 29;  // a piece flying to its target, or ice breaking
inline constexpr int kClearAction = 119;
inline constexpr int kHintScaleAction = 121;  // the move hint's pulse on a piece
inline constexpr int kSpreadAction = 26;      // a piece taken by spreading honey or brambles
// A piece busy with a move of its own that no feature names; the no-move check waits for it.
inline constexpr int kPieceBusyAction = 33;
inline constexpr int kWobbleAction = 211;  // a colour ball's wobble
inline constexpr int kBowSetOffAction = 222;  // a bow of a bow chain waiting to go off
inline constexpr int kMachineExitAction = 33;  // a fired colour machine leaving the board

// ---- spreading and creatures --------------------------------------------------------------------
// Board layer: a butterfly coming in at a cell, and a fruit flying to a bear, whose tag carries
// the bear's anchor (it shares its numbers with the machine flyers and is never looked up).
inline constexpr int kButterflyComing = 1900;  // + cell
inline constexpr int kBearFlyer = 2000;        // + anchor cell
// Children of a bear's anchor picture: the bear; the bear's own child of that tag is its counter.
inline constexpr int kBearArmature = 77;
inline constexpr int kBearLabel = 77;
// A piece's bramble warning is the child the key lock names.
inline constexpr int kBrambleWarning = kKeyLock;
// Actions: a butterfly on its way up (or out), and a bear's reaction waiting to come.
inline constexpr int kButterflyClimbAction = 111;
inline constexpr int kBearReactionAction = 78;
// ---- colour ball ------------------------------------------------------------------------------
// Children of the board layer: the ray aimed at a cell.
inline constexpr int kColourBallRay = 5000;  // + cell
// A piece's mark to be cleared at the colour ball's finale. 222 also names a carrier's load and
// the move hint's glow, so the mark is found by its name, never by the tag.
inline constexpr int kColourBallMark = 222;
inline constexpr const char* kColourBallMarkName = "ColourBallMark";
// Actions on a ball: its own sequence and its flight into the pair's ball (the refill leaves a
// piece being cleared alone, and so the ball), and the endless turn of a ball set off (a ray's
// target shakes under the same tag until it is cleared).
inline constexpr int kColourBallSequenceAction = kClearAction;
inline constexpr int kColourBallSetOffAction = kWobbleAction;
// ---- the level's end and the boosters in play ----------------------------------------------
// Children of the board layer: the touch-to-skip armature of the end bonus, the coin safe's veil
// and board, and the booster tutorial's finger.
inline constexpr int kSkipArmature = 1002;
inline constexpr int kSafeVeil = 776;
inline constexpr int kSafeBoard = 777;
inline constexpr int kToolFinger = 1299;
// A child of the HUD menu: the end bonus's skip button.
inline constexpr int kSkipItem = 222;
// A child of the coin-safe board: the safe armature, or the full safe's picture.
inline constexpr int kSafeArmature = 222;
// A child of a booster button: the light of the selected booster (the badge is 22).
inline constexpr int kBoosterLight = 23;
// A booster fly-in carries booster + 10 x amount as its tag; it is never looked up by tag.
// An action on a piece: the end bonus sets the piece off when it ends.
inline constexpr int kBonusSetOffAction = 124;

}  // namespace board_tag
