/*
 * Shows and edits per-key colour sets on the light picture. Show loads set kCustomKeyLightSet plus
 * the slot. FinishPaint gives the checked keys the paint colour and calls Save, which stores every
 * picture key into set kCustomKeyLightSet and asks the host to send the colours, or reloads the
 * shown set when the store refuses.
 */
#include "lighting/CustomLightModel.h"

#include "lighting/LightFlags.h"
#include "store/DataStore.h"

#include <vector>

namespace clavora {

CustomLightModel::CustomLightModel(DataStore& store, ILightPictureView& picture, ILightPageHost& host)
    : m_store(store)
    , m_picture(picture)
    , m_host(host)
{
}

void CustomLightModel::Show(lumo::COLORREF paint)
{
    m_paint = paint;
    std::vector<KeyLight> lights;
    m_store.ListKeyLights(kCustomKeyLightSet + m_slot, lights);
    std::vector<KeyColour> colours;
    colours.reserve(lights.size());
    for (const KeyLight& light : lights)
        colours.push_back({ light.key_code, static_cast<lumo::COLORREF>(light.key_rgb) });
    // Painting is offered only for slot 0.
    m_picture.ShowKeyColours(colours, IsPaintable(), m_paint);
}

void CustomLightModel::SetPaintColour(lumo::COLORREF colour)
{
    m_paint = colour;
    m_picture.SetPaintColour(colour);
}

bool CustomLightModel::FinishPaint()
{
    if (!IsPaintable())
        return false;
    bool banded = false;
    for (const PictureKey& key : m_picture.GetKeys()) {
        // Checked keys are the ones a click or band marked; their checks are cleared once they are
        // painted.
        if (key.checked) {
            m_picture.SetKeyColour(key.code, m_paint);
            banded = true;
        }
    }
    if (banded)
        m_picture.ClearChecks();
    m_picture.Redraw();
    // The picture's colours are saved even when no key was checked.
    return Save();
}

bool CustomLightModel::Save()
{
    std::vector<KeyLight> lights;
    for (const PictureKey& key : m_picture.GetKeys())
        lights.push_back({ 0, light::kLightProfile, kCustomKeyLightSet, key.code, static_cast<int>(key.colour) });
    if (!m_store.SaveCustomKeyLights(lights)) {
        // The keyboard keeps the stored set; so does the picture, rather than show a paint
        // that was not kept.
        Show(m_paint);
        return false;
    }
    m_host.QueueKeyColours();
    return true;
}

bool CustomLightModel::SetSlot(int slot)
{
    // An out-of-range slot keeps the current one.
    if (slot < 0 || slot >= kSlotCount)
        return false;
    m_slot = slot;
    return true;
}

} // namespace clavora
