// CManagerPickObject: the one place that knows what is picked. It holds the
// pick filter (which element kinds and object types a hit may be), the
// maximum number of picks, the pick switches, the colours and sizes in which
// picks are drawn, the candidates of the pick-decision dialog, the owned
// list of picks and the candidate pick. The program's pick manager derives
// from it and adds the pick mode, the filters derived from it and the reports.
// Built first of the scene's managers and destroyed last: every rendering
// object withdraws its picks from it when destroyed.
#pragma once

#include "PickInformation.h"
#include "PickObjectPtrArray.h"
#include "core/QvSingleton.h"

#include <cstdint>
#include <memory>
#include <vector>

class CRenderingObject;

class CManagerPickObject : public CQvSingleton<CManagerPickObject> {
public:
    // Object-type bits of the pick filter (the RenderingObjectType values);
    // the element-kind bits are the PickElementKind values.
    static constexpr int kAxisBit = 0x200;
    static constexpr int kGeometricModelBit = 0x400;
    static constexpr int kToolPathBit = 0x800;
    static constexpr int kModelBit = 0x1000;

    CManagerPickObject();
    // Deletes the candidate pick, then all picks, then the candidates.
    virtual ~CManagerPickObject();
    CManagerPickObject(const CManagerPickObject&) = delete;
    CManagerPickObject& operator=(const CManagerPickObject&) = delete;


    // Virtual operations in slot order. Here the mode operations do nothing.
    virtual int SetPickMode(int mode);
    virtual int GetPickMode() const;
    // Takes ownership. A pick equivalent to one in the list un-picks it (both
    // are deleted); otherwise the pick is appended and a whole-object pick
    // selects its object.
    virtual void TogglePickObject(std::unique_ptr<CPickObject> pick);
    // Clears candidates, picks, temporary overlays and the candidate pick;
    // the filter stays.
    virtual void ResetPick();
    // Deletes the candidate pick when it refers to `object`.
    virtual void RemoveCandidatePick(CRenderingObject* object);

    // Stores the four values and clears point on element; a filter of exactly
    // PEK_POINT with "要素上任意点ピック" on admits every element kind and picks
    // the nearest with its exact point; a filter with the model bit picks
    // through shape models, at once and without exact points.
    void SetPickFilter(int filter, int maximum, std::uint8_t showPickableKinds, std::uint8_t takeNearest);
    // Deletes every pick that refers to `object` (its destruction).
    void WithdrawPicks(const CRenderingObject* object);

    // Section "ManagerPickObject": the two colours and the menu switch; true saves.
    void LoadSaveSettings(bool save);

    int GetPickFilter() const { return m_pickFilter; }
    int GetMaxPicks() const { return m_maxPicks; }
    bool GetShowPickableKinds() const { return m_showPickableKinds != 0; }
    bool GetTakeNearest() const { return m_takeNearest != 0; }
    bool GetPointOnElement() const { return m_pointOnElement != 0; }

    CPickObjectPtrArray& GetPicks() { return m_picks; }
    std::vector<CPickInformation>& GetCandidates() { return m_candidates; }
    int GetCandidateIndex() const { return m_candidateIndex; }
    void SetCandidateIndex(int index) { m_candidateIndex = index; }
    CPickObject* GetCandidatePick() const { return m_candidatePick.get(); }
    void SetCandidatePick(std::unique_ptr<CPickObject> pick) { m_candidatePick = std::move(pick); }
    void DeleteCandidatePick() { m_candidatePick.reset(); }
    // Hands the candidate pick over; none is left.
    std::unique_ptr<CPickObject> TakeCandidatePick() { return std::move(m_candidatePick); }

    // Size and width in which picks and the candidate pick are drawn.
    float PointSize = 5.0f;
    float LineWidth = 3.0f;
    // Colour of picks and of objects in the selected state.
    std::uint8_t SelectedColor[3] = {255, 128, 255};
    // Colour of the candidate pick and of objects in the highlighted state.
    std::uint8_t HighlightedColor[3] = {255, 255, 0};
    // The menu command "要素上任意点ピック".
    std::uint8_t EnablePickPointOnElement = 1;

    const std::uint8_t* GetSelectedColor() const { return SelectedColor; }
    const std::uint8_t* GetHighlightedColor() const { return HighlightedColor; }

protected:
    int m_pickFilter = 0;                // PickElementKind and object-type bits
    int m_maxPicks = 0;                  // 0: no maximum
    std::uint8_t m_showPickableKinds = 0;  // draw the filter's kinds even when switched off
    std::uint8_t m_takeNearest = 0;      // the view picks the nearest admitted hit at once
    std::uint8_t m_pointOnElement = 0;   // the view attaches the exact point under the cursor
    int m_candidateIndex = 0;            // the candidate the decision dialog shows
    std::vector<CPickInformation> m_candidates;
    CPickObjectPtrArray m_picks;
    std::unique_ptr<CPickObject> m_candidatePick;  // shown highlighted; null when none
};
