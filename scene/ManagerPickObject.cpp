/*
 * Keeps the current picks and the filter that decides what may be picked. TogglePickObject adds a
 * pick or, if the list already holds an equivalent one, removes that instead. The list and the
 * single candidate pick are separate stores: WithdrawPicks clears an object from the first and
 * RemoveCandidatePick from the second, so an object that goes away needs both.
 */
#include "ManagerPickObject.h"

#include "ManagerTemporaryObject.h"
#include "RenderingObject.h"
#include "SettingsProfile.h"

CManagerPickObject::CManagerPickObject() = default;

CManagerPickObject::~CManagerPickObject()
{
    m_candidatePick.reset();
    m_picks.RemoveAll();
    m_candidates.clear();
}

int CManagerPickObject::SetPickMode(int)
{
    return 0;
}

int CManagerPickObject::GetPickMode() const
{
    return 0;
}

void CManagerPickObject::TogglePickObject(std::unique_ptr<CPickObject> pick)
{
    if (!pick)
        return;
    // An index equal to the list size or above it means that no equivalent was found.
    const std::size_t equivalent = m_picks.FindEquivalentPick(*pick);
    if (equivalent < m_picks.GetSize()) {
        m_picks.RemoveAt(equivalent);
        return;  // the new pick goes too: a second pick of the same thing un-picks it
    }
    // Taken before the move, after which `pick` can no longer be used to reach the object.
    CPickObject& appended = *pick;
    m_picks.Append(std::move(pick));
    if (appended.IsWholeObject() && appended.GetRenderingObject())
        appended.GetRenderingObject()->SetState(ROS_SELECTED);
}

void CManagerPickObject::ResetPick()
{
    m_candidateIndex = 0;
    m_candidates.clear();
    m_picks.RemoveAll();
    // The overlay manager may not exist, so its instance is tested first.
    if (CManagerTemporaryObject* overlays = CManagerTemporaryObject::GetInstance())
        overlays->GetList().RemoveAll();
    m_candidatePick.reset();
}

void CManagerPickObject::RemoveCandidatePick(CRenderingObject* object)
{
    if (m_candidatePick && m_candidatePick->GetRenderingObject() == object)
        m_candidatePick.reset();
}

void CManagerPickObject::SetPickFilter(int filter, int maximum, std::uint8_t showPickableKinds,
                                       std::uint8_t takeNearest)
{
    m_pickFilter = filter;
    m_maxPicks = maximum;
    m_showPickableKinds = showPickableKinds;
    m_takeNearest = takeNearest;
    m_pointOnElement = 0;
    // The comparison is for equality: PEK_POINT combined with other bits is not widened here.
    if (m_pickFilter == PEK_POINT && EnablePickPointOnElement) {
        m_pickFilter = PEK_POINT | PEK_LINE | PEK_FACE;
        m_showPickableKinds = 0;
        m_takeNearest = 1;
        m_pointOnElement = 1;
    }
    // The model bit stays set beside the added one: 0x1000 becomes 0x1400.
    if (m_pickFilter & kModelBit) {
        // Models are picked through their shape models.
        m_pickFilter |= kGeometricModelBit;
        m_showPickableKinds = 0;
        m_takeNearest = 0;
        m_pointOnElement = 0;
    }
}

void CManagerPickObject::WithdrawPicks(const CRenderingObject* object)
{
    m_picks.RemoveObjectPicks(object);
}

void CManagerPickObject::LoadSaveSettings(bool save)
{
    CSettingsProfile profile(QStringLiteral("ManagerPickObject"));
    for (int i = 0; i < 3; ++i)
        profile.ExchangeByte(save, QStringLiteral("SelectedColor[%1]").arg(i), SelectedColor[i]);
    for (int i = 0; i < 3; ++i)
        profile.ExchangeByte(save, QStringLiteral("HighlightedColor[%1]").arg(i), HighlightedColor[i]);
    profile.ExchangeFlag(save, QStringLiteral("EnablePickPointOnElement_menu"), EnablePickPointOnElement);
}
