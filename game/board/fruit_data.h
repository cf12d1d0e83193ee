#pragma once
// The record of one piece picture; the board keeps it in a map from picture to record. It is
// added when the picture is made and erased when the picture is removed.

struct FruitData {
    int m_iType = 0;     // the piece's own code (a level bomb keeps 91..99, a wrapped fruit 101..106)
    int m_iSubType = 0;  // ground code at the build; (colour - 1) mod 3 + 1 for refilled pieces
    int m_iPosX = 0;     // centre of the cell where the piece was made
    int m_iPosY = 0;
};
