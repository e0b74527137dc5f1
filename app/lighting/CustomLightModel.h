#pragma once

// CustomLightModel - the per-key custom mode of the light page: the picture shows a colour
// set of keys, the user paints keys (a click toggles a key, a rubber band paints every key it
// covers) and each finished paint stores the picture's colours as set 128, all or nothing,
// then has them written to the keyboard. The slot list picks which set the picture shows:
// slot 0 is set 128, the one that is edited; the other slots show their own sets (128 +
// slot) read-only, since painting them would replace set 128 with what they show.
// Runs on the window thread.

#include "lighting/LightPageViews.h"
#include "store/LightRecord.h"

namespace clavora {

class DataStore;

class CustomLightModel {
public:
    static constexpr int kSlotCount = 3;

    CustomLightModel(DataStore& store, ILightPictureView& picture, ILightPageHost& host);

    // The picture shows the chosen slot's set, painting in `paint` when it is set 128.
    void Show(lumo::COLORREF paint);
    void SetPaintColour(lumo::COLORREF colour);

    // A finished click or rubber band on the picture: the keys the band covered take the
    // paint colour, then the picture's colours are saved. True when they were.
    bool FinishPaint();

    int GetSlot() const { return m_slot; }
    // Chooses the slot whose set the picture shows (0-2; others are ignored). False for an
    // index outside the list.
    bool SetSlot(int slot);
    bool IsPaintable() const { return m_slot == 0; }

private:
    // Set 128 as stored; on failure the picture went back to it.
    bool Save();

    DataStore& m_store;
    ILightPictureView& m_picture;
    ILightPageHost& m_host;
    int m_slot = 0;
    lumo::COLORREF m_paint = 0x0000FF;
};

} // namespace clavora
