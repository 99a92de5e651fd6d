#pragma once
// An editable view of one drawing operation of a page or form content: a
// path-painting operator with the path it paints (vector token), a
// text-showing operator (text token), or an inline image or XObject "Do"
// (image token). Token is the abstract base of the three.
//
// A token names its key operator by its position in the content's operator
// list and keeps the content and the document core alive. Its run is the
// key operator plus, for a vector token, the unbroken stretch of path
// construction, clipping operators and placeholders before it (the run
// never starts with a placeholder). A null token is one whose key operator
// has been erased: its node holds a placeholder, and every operation but
// IsNull, GetTokenType, GetParamChangingOp and the iterator helpers refuses
// it with ERR_OBJECT_NOT_FOUND.
//
// Edits rewrite the list in place through the content's insert, replace and
// erase operations, so one undo of the content takes them back, and they are
// placed so that no other token's drawing changes: the backward search finds
// the operator that sets a graphics-state parameter for the token (skipping
// q ... Q pairs closed before it), the forward walk tells whether a change
// made at a position would reach any operator but the token's own, and a
// q/Q pair around the run keeps a new setting from leaking further. A
// clipping path is never wrapped so (the Q would end its clip for the
// drawing after it): its new setting is set back right after it instead.
//
// The placement (CTM) is read from the cache each key operator holds and
// edited as translation, rotation, scale and skew components. An edit either
// changes the cache and the operators together or, when it fails (a singular
// matrix), neither.
//
// A gs naming an ExtGState the resources lack (or a content without
// resources) sets nothing in any walk, so one damaged gs does not block the
// edits of every token below it.
//
// Tokens take no lock: the caller serialises all use of one content.

#include "DOD/ADP/Content/Operators.h"
#include "DOD/DAL/Content.h"
#include "DOD/DAL/Core.h"
#include "DOD/DAL/Types.h"
#include "DOD/Util/Matrix.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

class Token {
public:
    using Ptr = std::shared_ptr<Token>;
    using ConstPtr = std::shared_ptr<const Token>;
    using OpIt = Content::OperatorList::iterator;
    using OpConstIt = Content::OperatorList::const_iterator;

    enum Type : std::int32_t {
        TOKEN_VECTOR = 0,
        TOKEN_TEXT = 1,
        TOKEN_IMAGE = 2,
    };

    // Graphics-state parameters, one bit each; a set is several OR-ed.
    using GSParameter = std::uint64_t;
    static constexpr GSParameter GSP_CTM = 1ull << 1;
    static constexpr GSParameter GSP_STROKE_COLOR_SPACE = 1ull << 3;
    static constexpr GSParameter GSP_STROKE_COLOR = 1ull << 4;
    static constexpr GSParameter GSP_FILL_COLOR_SPACE = 1ull << 5;
    static constexpr GSParameter GSP_FILL_COLOR = 1ull << 6;
    static constexpr GSParameter GSP_LINE_WIDTH = 1ull << 7;
    static constexpr GSParameter GSP_LINE_CAP = 1ull << 8;
    static constexpr GSParameter GSP_LINE_JOIN = 1ull << 9;
    static constexpr GSParameter GSP_MITER_LIMIT = 1ull << 10;
    static constexpr GSParameter GSP_DASH_PATTERN = 1ull << 11;
    static constexpr GSParameter GSP_RENDERING_INTENT = 1ull << 12;
    static constexpr GSParameter GSP_STROKE_ADJUSTMENT = 1ull << 13;
    static constexpr GSParameter GSP_BLEND_MODE = 1ull << 14;
    static constexpr GSParameter GSP_SOFT_MASK = 1ull << 15;
    static constexpr GSParameter GSP_STROKE_ALPHA = 1ull << 16;
    static constexpr GSParameter GSP_FILL_ALPHA = 1ull << 17;
    static constexpr GSParameter GSP_ALPHA_IS_SHAPE = 1ull << 18;
    static constexpr GSParameter GSP_TEXT_MATRIX = 1ull << 19;
    static constexpr GSParameter GSP_CHAR_SPACING = 1ull << 20;
    static constexpr GSParameter GSP_WORD_SPACING = 1ull << 21;
    static constexpr GSParameter GSP_HORIZ_SCALING = 1ull << 22;
    static constexpr GSParameter GSP_TEXT_LEADING = 1ull << 23;
    static constexpr GSParameter GSP_TEXT_FONT = 1ull << 24;
    static constexpr GSParameter GSP_TEXT_RENDERING_MODE = 1ull << 25;
    static constexpr GSParameter GSP_TEXT_RISE = 1ull << 26;
    static constexpr GSParameter GSP_TEXT_KNOCKOUT = 1ull << 27;
    static constexpr GSParameter GSP_STROKE_OVERPRINT = 1ull << 28;
    static constexpr GSParameter GSP_FILL_OVERPRINT = 1ull << 29;
    static constexpr GSParameter GSP_OVERPRINT_MODE = 1ull << 30;
    static constexpr GSParameter GSP_BLACK_GENERATION = 1ull << 31;
    static constexpr GSParameter GSP_UNDERCOLOR_REMOVAL = 1ull << 32;
    static constexpr GSParameter GSP_TRANSFER = 1ull << 33;
    static constexpr GSParameter GSP_HALFTONE = 1ull << 34;
    static constexpr GSParameter GSP_FLATNESS = 1ull << 35;
    static constexpr GSParameter GSP_SMOOTHNESS = 1ull << 36;

    // Stores the four members without any check; called by the subclasses.
    Token(Type type, Core::Ptr core, Content::Ptr content, const OpIt& keyOperator);
    // Lets the core release contents nothing references any more. Never
    // throws.
    virtual ~Token();

    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;

    // --- Placement (shared by vector and image tokens) ---------------------

    // Draws the token with the identity CTM; a token already drawn so is
    // left alone.
    virtual void ResetPropertiesToDefaults();
    // The whole CTM at the key operator.
    virtual void GetTransformationMatrix(Matrix& m) const;
    // ERR_WRONG_PARAM for a singular matrix.
    virtual void SetTransformationMatrix(const Matrix& m);
    virtual double GetTranslateX() const;
    virtual void TranslateX(double d);
    virtual double GetTranslateY() const;
    virtual void TranslateY(double d);
    virtual void GetTranslate(double& x, double& y) const;
    // Moves the token by (dx, dy) in the content's space.
    virtual void Translate(double dx, double dy);
    // Radians, counter-clockwise in a y-up space.
    virtual double GetRotate() const;
    // The pivots below are points of the content's space that stay where
    // they are; ERR_WRONG_PARAM when the current CTM is singular.
    virtual void Rotate(const Point& pivot, double angle);
    virtual double GetScaleX() const;
    virtual void ScaleX(const Point& pivot, double factor);
    virtual double GetScaleY() const;
    virtual void ScaleY(const Point& pivot, double factor);
    virtual void GetScale(double& x, double& y) const;
    // Along the token's own (rotated) axes.
    virtual void Scale(const Point& pivot, double fx, double fy);
    virtual double GetSkewX() const;
    virtual void SkewX(const Point& pivot, double angle);
    virtual double GetSkewY() const;
    virtual void SkewY(const Point& pivot, double angle);
    virtual void GetSkew(double& x, double& y) const;
    virtual void Skew(const Point& pivot, double ax, double ay);
    // ShearX moves a point in x by `h` times its y.
    virtual void ShearX(const Point& pivot, double h);
    virtual void ShearY(const Point& pivot, double h);
    virtual void Shear(const Point& pivot, double hx, double hy);
    // Folds the components into the undecomposed part; the whole matrix,
    // the operators and the undo history stay as they are.
    virtual void FlattenTransformation();

    // Hit test of a point of the content's space.
    virtual bool IsInside(double x, double y) const = 0;
    // Left, bottom, right, top in the content's space.
    virtual void GetBoundingRectangle(RectangleDoubles& rect) const = 0;
    // A rectangle and the matrix that carries it into the content's space.
    virtual void GetBoundingArea(RectangleDoubles& rect, Matrix& m) const = 0;

    // --- Operator runs ------------------------------------------------------

    // The operator's type id; OP_NULL for a node without an operator.
    static std::int32_t TypeOf(const ADP::Content::Operator* op)
    {
        return op ? op->GetTypeId() : ADP::Content::OP_NULL;
    }

    bool IsNull() const;
    Type GetTokenType() const { return m_type; }
    const Core::Ptr& GetCore() const { return m_core; }
    const Content::Ptr& GetContent() const { return m_content; }
    OpIt GetKeyOperator() const { return m_keyOperator; }

    // The CTM cache inside the key operator; ERR_INCONSISTENCY (the type id
    // as the extra value) for an operator without one.
    DecomposedMatrix& GetCTMCacheRef();
    const DecomposedMatrix& GetCTMCacheRef() const;

    // The first operator of the run.
    OpIt GetTokenFirstOp() const;
    // True for a vector token whose run holds a clipping operator: later
    // drawing in its scope is clipped by the path, so an edit never wraps
    // the run in q/Q (which would end the clip at the Q) but takes a
    // changed setting back right after the key operator.
    bool ClipsLaterDrawing() const;
    // The nearest operator at or before `start`, in its scope or an
    // enclosing one, that sets `parameter` (exactly one bit, else
    // ERR_WRONG_PARAM with the value as the extra value); the list's end
    // when there is none.
    OpIt GetParamChangingOp(const OpIt& start, GSParameter parameter) const;
    // True when a change of the parameters in `set` made just before
    // `start` would reach no operator from `start` on but the key operator
    // (with `stopAtToken`: only the operators up to the key operator count).
    bool IsGSParmSafeToChange(const OpConstIt& start, GSParameter set, bool stopAtToken) const;
    // The nearest operator before `position`, in the same or an enclosing
    // scope, that sets the state operators of `type` set; moves `position`
    // onto it. A Tm search ends at the text object's BT.
    bool FindLastOpSameContext(ADP::Content::OperatorTypeId type, OpIt& position) const;
    // q before the run's first operator, Q after the key operator;
    // ERR_OBJ_NOT_SUPPORTED_OPERATION for a text token.
    void InsertQPair();
    // q and Q around the single operator at `position`.
    void InsertQPair(const OpIt& position);
    // Rewrites the content so that the key operator's CTM changes from
    // `oldCtm` to `newCtm`, touching no other token's. Checks everything
    // before it changes anything.
    void UpdateCTMOps(const Matrix& oldCtm, const Matrix& newCtm);
    // The four corners of the bounding area in the content's space:
    // (left, bottom), (right, bottom), (right, top), (left, top) mapped.
    void GetBoundingArea(Points& points) const;

    static OpIt GetIncOpIt(const OpIt& position, unsigned long n);
    static OpConstIt GetIncOpIt(const OpConstIt& position, unsigned long n);
    static OpIt GetDecOpIt(const OpIt& position, unsigned long n);
    static OpConstIt GetDecOpIt(const OpConstIt& position, unsigned long n);
    static OpIt& IncOpIt(OpIt& position, unsigned long n);
    static OpConstIt& IncOpIt(OpConstIt& position, unsigned long n);
    static OpIt& DecOpIt(OpIt& position, unsigned long n);
    static OpConstIt& DecOpIt(OpConstIt& position, unsigned long n);

    // The parameters an operator sets as the backward search sees it; a gs
    // is looked up in `resources` (nothing when it cannot be).
    static GSParameter ParametersSetBy(const ADP::Content::Operator& op, const ADP::Dictionary_ResourcePtr& resources);
    // The axis-aligned bounds of the rectangle (x1, y1)-(x2, y2) mapped by
    // `m`.
    static RectangleDoubles BoundsOf(const Matrix& m, double x1, double y1, double x2, double y2);
    // The ExtGState `name` names in `resources`; empty when there is none
    // (or no resources).
    static ADP::Dictionary_GraphicsStateParameterPtr FindExtGState(const ADP::Dictionary_ResourcePtr& resources,
                                                                   const Std::String& name);

protected:
    // ERR_INCONSISTENCY for the list's end or a node without an operator,
    // ERR_OBJECT_NOT_FOUND for a null token.
    void CheckKeyOperator() const;
    const ADP::Content::Operator& KeyOperator() const;
    Content::OperatorList& List() const { return m_content->GetOperatorList(); }

    // Gives the key operator the CTM `updated`: checks, records the key
    // operator, changes the cache and rewrites the operators.
    void ApplyNewCTM(const DecomposedMatrix& updated);

private:
    struct CTMPlan;

    Type m_type;
    Core::Ptr m_core;
    Content::Ptr m_content;
    OpIt m_keyOperator;

    CTMPlan PlanCTMUpdate(const Matrix& oldCtm, const Matrix& newCtm) const;
    void RunCTMPlan(const CTMPlan& plan);
    // Pivoted edits: `change` alters the components of a copy of the cache.
    template <typename Change> void PivotedEdit(const Point& pivot, Change change);
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
