#pragma once
// Running nested content (a form XObject, a Type 3 glyph procedure) through
// the renderer's operator loop: what the run may change of the caller's
// state is saved when it starts and put back however it ends, a failure
// inside included, so that the rest of the page never sees the form's
// resources, matrix, saved states or open text object. For the renderer's
// handler files only.

#include "DOD/DAL/Rendering/RenderState.h"

#include <cmath>
#include <utility>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

// Whether `m` can place content: finite and not singular.
inline bool MatrixUsable(const agg::trans_affine& m)
{
    const double det = m.sx * m.sy - m.shx * m.shy;
    return std::isfinite(det) && det != 0.0 && std::isfinite(m.tx) && std::isfinite(m.ty);
}

class NestedContentRun {
public:
    // Saves the state, raises the stack floor to the saved states present,
    // makes the pattern base matrix the current CTM and clears the path,
    // pending-clip and text-object flags.
    explicit NestedContentRun(RenderState& st)
        : m_st(st), m_gs(st.gs), m_resources(st.resources), m_savedCount(st.saved.size()),
          m_uncountedSaves(st.uncountedSaves), m_stackFloor(st.stackFloor), m_pathOpen(st.pathOpen),
          m_pendingClip(st.pendingClip), m_clipBeforePath(st.clipBeforePath), m_inTextObject(st.inTextObject),
          m_uncolouredGlyph(st.uncolouredGlyph), m_pendingClipRule(st.pendingClipRule), m_textMatrix(st.textMatrix),
          m_textLineMatrix(st.textLineMatrix), m_patternBaseMatrix(st.patternBaseMatrix),
          m_strokeCSName(st.strokeCSName), m_fillCSName(st.fillCSName), m_textClipUsed(st.textClipUsed),
          m_monitor(st.monitor)
    {
        m_path = st.path;
        m_textClipPath = st.textClipPath;
        st.path.remove_all();
        st.textClipPath.remove_all();
        st.stackFloor = st.saved.size();
        st.uncountedSaves = 0;
        st.pathOpen = st.pendingClip = st.clipBeforePath = st.inTextObject = false;
        st.textClipUsed = false;
        st.colorCache.clear();
    }

    ~NestedContentRun()
    {
        RenderState& st = m_st;
        st.gs = std::move(m_gs);
        st.resources = std::move(m_resources);
        if (st.saved.size() > m_savedCount)
            st.saved.resize(m_savedCount);
        st.uncountedSaves = m_uncountedSaves;
        st.stackFloor = m_stackFloor;
        st.pathOpen = m_pathOpen;
        st.pendingClip = m_pendingClip;
        st.clipBeforePath = m_clipBeforePath;
        st.inTextObject = m_inTextObject;
        st.uncolouredGlyph = m_uncolouredGlyph;
        st.pendingClipRule = m_pendingClipRule;
        st.textMatrix = m_textMatrix;
        st.textLineMatrix = m_textLineMatrix;
        st.patternBaseMatrix = m_patternBaseMatrix;
        st.strokeCSName = std::move(m_strokeCSName);
        st.fillCSName = std::move(m_fillCSName);
        st.path = m_path;
        st.textClipPath = m_textClipPath;
        st.textClipUsed = m_textClipUsed;
        st.monitor = m_monitor;
        // Converted colours are keyed by the names of the nested resources.
        st.colorCache.clear();
        if (!st.uncolouredPattern) {
            st.LoadStrokeColor(st.gs.strokeColor);
            st.LoadFillColor(st.gs.fillColor);
        }
    }

    NestedContentRun(const NestedContentRun&) = delete;
    NestedContentRun& operator=(const NestedContentRun&) = delete;

private:
    RenderState& m_st;
    GraphicsStateParams m_gs;
    ADP::Dictionary_ResourcePtr m_resources;
    std::size_t m_savedCount;
    std::size_t m_uncountedSaves;
    std::size_t m_stackFloor;
    bool m_pathOpen;
    bool m_pendingClip;
    bool m_clipBeforePath;
    bool m_inTextObject;
    bool m_uncolouredGlyph;
    agg::filling_rule_e m_pendingClipRule;
    agg::trans_affine m_textMatrix;
    agg::trans_affine m_textLineMatrix;
    agg::trans_affine m_patternBaseMatrix;
    std::string m_strokeCSName;
    std::string m_fillCSName;
    agg::path_storage m_path;
    agg::path_storage m_textClipPath;
    bool m_textClipUsed;
    Monitor* m_monitor;
};

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
