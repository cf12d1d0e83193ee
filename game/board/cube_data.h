#pragma once
// The record of one board cell. The board layer holds 72 of them in cell order; a cell the level
// does not list keeps state -1 and is never filled, linked or drawn.

#include "engine/scene/node.h"

struct CubeData {
    int m_iState = -1;                  // -1 no cell, 0 empty, 1 holds an element
    engine::NodeHandle<> m_pSprite;     // the piece picture (board child tagged with the cell), not owned
    int m_iType = 0;                    // element code as the cell sees it (plain colour for locked,
                                        // wrapped fruits and countdown bombs)
    int m_iGround = 0;
    int m_iPosX = 0;  // centre of the cell, board-layer units
    int m_iPosY = 0;
    int m_iCover = 0;
    int m_iParam = 0;  // element parameter; its meaning depends on the element
};

// A colour machine collects fruits of its colour until it has what it needs, then fires.
struct ColorMachineRecord {
    int m_iCollected = 0;
    int m_iNeed = 0;
    int m_iCell = -1;
};
