#pragma once
// The statistics of one visit of the order shop. The screen opens the visit when it is built and
// leaves it on every way out (its close, the notice's Play, a scene change); the visit's document
// goes to the Java side once, at the first leave.
class OrderShopVisit {
public:
    // Starts counting: the shop's counters from 0, the window type the shop was opened with.
    void Open(int windowType);
    // Sends the visit's document (and so flushes the store) unless it was sent already.
    void Leave();
    bool IsOpen() const { return m_bOpen; }

private:
    bool m_bOpen = false;
};
