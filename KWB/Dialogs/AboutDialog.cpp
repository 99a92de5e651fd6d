/*
 * Builds the text and layout of the about box on top of BrandedDialog's frame and main layout. The
 * artwork paths and pixel sizes go through the UI scale helpers, so pictures and spacing follow
 * the same scale. The header row is a free function, so it can be used without an AboutDialog.
 */
#include "KWB/Dialogs/AboutDialog.h"

#include "KWB/Util/Model/UIScale.h"
#include "KWB/Model/Version.h"
#include "KWB/Widgets/ImageLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

namespace {

QString Artwork(const char* name)
{
    // The extension comes from the scale helper, so each picture has to exist in the resources
    // under every format that helper can return.
    return QStringLiteral(":/Images/BrandedDialog/%1.%2").arg(QLatin1String(name), GetUIScaledResourceFormat());
}

} // namespace

QHBoxLayout* CreateBrandedHeaderRow(QWidget* parent)
{
    // The row starts without an owner: the caller has to add it to a layout, as the constructor
    // below does. The labels belong to the given parent from the start.
    auto* row = new QHBoxLayout;
    row->setSpacing(GetUIScaledSize(10));
    row->addWidget(new ImageLabel(Artwork("logo-icon"), GetUIScaledSize(39), GetUIScaledSize(44), parent));
    row->addWidget(new ImageLabel(Artwork("logo-title"), GetUIScaledSize(277), GetUIScaledSize(24), parent));
    row->addStretch();
    return row;
}

QString AboutDialog::AboutText()
{
    const QString version = QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionBuild);
    const QString legal = QStringLiteral(
        "This program is protected by copyright law and international treaties. Unauthorized reproduction or "
        "distribution of this program, or any portion of it, may result in civil and criminal penalties.");
    const QString owner = QStringLiteral("Copyright (C) 2026 %1. All rights reserved.").arg(QLatin1String(kCompanyName));
    const QString codecs = QStringLiteral(
        "JBIG2 decoding: jbig2dec, Copyright (C) Artifex Software, Inc. (GNU AGPL 3); JPEG 2000: OpenJPEG, "
        "Copyright (C) the OpenJPEG contributors (BSD 2-clause licence).");
    return version + QStringLiteral("\n\n") + legal + QStringLiteral("\n\n") + owner + QLatin1Char('\n') + codecs;
}

AboutDialog::AboutDialog(QWidget* parent)
    : BrandedDialog(Artwork("about-background"), GetUIScaledSize(410), GetUIScaledSize(294), false, parent)
{
    m_mainLayout->addLayout(CreateBrandedHeaderRow(this));
    auto* text = new BrandedDialog::Label(AboutText(), this);
    text->setWordWrap(true);
    m_mainLayout->addWidget(text);
    // The stretch takes up the spare height and so keeps the header and text at the top.
    m_mainLayout->addStretch();
    FinishLayout(true);
}

AboutDialog::~AboutDialog() = default;

} // namespace KWB
} // namespace Corvanta
