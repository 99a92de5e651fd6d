// Templates of KWB/AcroForms/Model/AcroFormField.h.
#include "KWB/Util/Model/StringConversions.h"
#include "KWB/Wrappers/EngineCall.h"

namespace Corvanta {
namespace KWB {

template <typename Call> auto AcroFormField::UnderLock(Call&& call) const -> decltype(call())
{
    return Wrappers::Throwing(m_lockable, KWB_CALL_SITE("KWB/AcroForms/acroformfield"),
                              Wrappers::kUnknownExceptionRethrow, false, std::forward<Call>(call));
}

template <typename Dod, typename Model> void AcroFormField::AppendGroup(QVector<std::shared_ptr<Model>>& out) const
{
    std::vector<std::shared_ptr<Dod>> widgets;
    UnderLock([&] { Typed<Dod>()->GetFieldsSameGroup(widgets); });
    for (std::shared_ptr<Dod>& widget : widgets)
        out.append(std::make_shared<Model>(std::move(widget), m_document, nullptr));
}

template <typename Dod> bool AcroFormField::IsOn(bool byDefault) const
{
    return UnderLock([&] {
        const std::shared_ptr<Dod> button = Typed<Dod>();
        return (byDefault ? button->GetDefaultState() : button->GetState()) == Dod::StateChecked;
    });
}

template <typename Dod> void AcroFormField::SetOn(bool on, bool byDefault)
{
    UnderLock([&] {
        const std::shared_ptr<Dod> button = Typed<Dod>();
        const typename Dod::State state = on ? Dod::StateChecked : Dod::StateUnchecked;
        if (byDefault)
            button->SetDefaultState(state);
        else
            button->SetState(state);
    });
}

template <typename Dod> QString AcroFormField::ExportedValueOf() const
{
    return UnderLock([&] { return Util::FromPDLU16(Typed<Dod>()->GetExportedValue()); });
}

template <typename Dod> void AcroFormField::SetExportedValueOf(const QString& value)
{
    UnderLock([&] { Typed<Dod>()->SetExportedValue(Util::ToPDLU16(value)); });
}

template <typename Dod> ChoiceTexts AcroFormField::OptionsOf() const
{
    return UnderLock([&] {
        ChoiceTexts::Values exports, displays;
        Typed<Dod>()->GetOptions(exports, displays);
        return ChoiceTexts(exports, displays);
    });
}

template <typename Dod> void AcroFormField::SetOptionsOf(const QStringList& items, const QStringList& exportedValues)
{
    UnderLock([&] {
        ChoiceTexts::Values exports, displays;
        ChoiceTexts::ForLibrary(items, exportedValues, exports, displays);
        Typed<Dod>()->SetOptions(exports, displays);
    });
}

template <typename Dod> void AcroFormField::AddOptionsOf(const QStringList& items, const QStringList& exportedValues)
{
    UnderLock([&] {
        ChoiceTexts::Values exports, displays;
        ChoiceTexts::ForLibrary(items, exportedValues, exports, displays);
        Typed<Dod>()->AddOptions(exports, displays);
    });
}

template <typename Dod> void AcroFormField::RemoveOptionsOf(const QStringList& items)
{
    UnderLock([&] { Typed<Dod>()->RemoveOptions(OptionsOf<Dod>().ValuesOf(items)); });
}

template <typename Dod>
std::vector<AcroFormField::PropertyAction>
AcroFormField::OptionActions(const QMap<QString, QVariant>& properties, const char* itemsKey, const char* valuesKey)
{
    const auto set = [this, &properties, itemsKey, valuesKey](const QVariant&) {
        SetOptionsOf<Dod>(properties.value(QLatin1String(itemsKey)).toStringList(),
                          properties.value(QLatin1String(valuesKey)).toStringList());
    };
    return {{itemsKey, set}, {valuesKey, set}};
}

template <typename Dod, typename Model> std::vector<AcroFormField::PropertyAction> AcroFormField::GroupActions()
{
    const auto onGroup = [this](const std::function<void(AcroFormField&)>& set) {
        QVector<std::shared_ptr<Model>> others;
        AppendGroup<Dod, Model>(others);
        set(*this);
        for (const std::shared_ptr<Model>& other : others)
            set(*other);
    };
    return {
        {"ReadOnly",
         [onGroup](const QVariant& v) { onGroup([on = v.toBool()](AcroFormField& f) { f.SetFlag(ReadOnly, on); }); }},
        {"Required",
         [onGroup](const QVariant& v) { onGroup([on = v.toBool()](AcroFormField& f) { f.SetFlag(Required, on); }); }},
        {"ToolTip",
         [onGroup](const QVariant& v) { onGroup([text = v.toString()](AcroFormField& f) { f.SetToolTip(text); }); }},
    };
}

} // namespace KWB
} // namespace Corvanta
