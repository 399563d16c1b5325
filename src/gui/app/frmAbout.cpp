/*
 * Builds the whole About box in its constructor, from top to bottom: logo, product line, version,
 * address, contact lines and OK button. The order matters at the end: ApplyFormTexts runs once all
 * widgets exist, then the labels tagged "0" get their own texts again, and only then is the size
 * fixed. The two links open their targets through OpenDocument.
 */
#include "gui/app/frmAbout.h"

#include "core/app/Application.h"
#include "gui/app/ApplyFormTexts.h"
#include "core/app/BuildInfo.h"
#include "gui/app/EditionResources.h"
#include "gui/app/HelpFiles.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The postal lines of each brand (invented addresses of our example brands).
QStringList AddressLines(EditionId edition)
{
    // The last case leaves the switch, so its address also serves a value that is not listed. The
    // lists run from three to five lines, and the constructor makes one label for each.
    switch (edition) {
    case EditionId::Halmere: return {"Halmere Ltd", "4 Quarry Lane", "Eastbridge", "EB2 7QT"};
    case EditionId::Wenlow: return {"Wenlow Instruments", "Unit 9, Mill Yard", "Northam", "NM4 1AA"};
    case EditionId::Ostrel: return {"Ostrel GmbH", "Lindenweg 12", "12345 Musterstadt"};
    case EditionId::Pellam: return {"Pellam Measurement", "22 Harbour Road", "Westport", "WP3 9ZZ"};
    case EditionId::Nimbry: return {"Nimbry Instruments Plc", "The Old Forge", "High Street", "Southwick", "SW1 2XY"};
    case EditionId::Dovreth: return {"Dovreth Instruments UK Ltd", "Riverside Park", "Dunmore", "DN5 6PP"};
    case EditionId::Fenwold: break;
    }
    return {"Fenwold Ltd", "Fenwold House", "1 Station Road", "Fenbury", "FB1 1FB"};
}

QLabel* Link(const QString& text, const QString& target, QWidget* parent, const Application& app)
{
    // The "#" is only a placeholder that makes the text clickable. The real target is held by the
    // connection below, so the label's text can be set again later without changing where it
    // leads.
    auto* label = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()), parent);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The target is copied but the application is held by reference, so it must outlive the
    // dialog. With the parent as context, the connection ends when the dialog does.
    QObject::connect(label, &QLabel::linkActivated, parent, [&app, target] { OpenDocument(app, target); });
    return label;
}
}  // namespace

frmAbout::frmAbout(const Application& app, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setProperty("Tag", QStringLiteral("1067"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* layout = new QVBoxLayout(this);
    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("imgLogo"));
    // Scaled to 300 pixels wide, the height following in proportion, so that it fits the dialog's
    // fixed width of 381.
    logo->setPixmap(EditionLogo(app.Edition).scaledToWidth(300, Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignCenter);
    layout->addWidget(logo);

    auto* lblApp = new QLabel(this);
    lblApp->setObjectName(QStringLiteral("lblApp"));
    lblApp->setProperty("Tag", QStringLiteral("1030"));
    QFont big = lblApp->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    lblApp->setFont(big);
    layout->addWidget(lblApp);
    auto* lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setProperty("Tag", QStringLiteral("0"));
    layout->addWidget(lblVersion);

    const QStringList address = AddressLines(app.Edition);
    for (int i = 0; i < address.size(); ++i) {
        auto* line = new QLabel(address.at(i), this);
        // The loop after ApplyFormTexts finds the labels again by these names, so the pattern must
        // be the same in both places.
        line->setObjectName(QStringLiteral("lblAddress%1").arg(i));
        line->setProperty("Tag", QStringLiteral("0"));
        layout->addWidget(line);
    }
    auto* phone = new QLabel(this);
    phone->setObjectName(QStringLiteral("lblPhone0"));
    phone->setProperty("Tag", QStringLiteral("0"));
    layout->addWidget(phone);

    QString web = LookupText(app, 5002);
    if (web.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        web = web.mid(7);
    const QString mail = LookupText(app, 5008);
    QLabel* lblWeb0 = Link(web, web, this, app);
    lblWeb0->setObjectName(QStringLiteral("lblWeb0"));
    lblWeb0->setProperty("Tag", QStringLiteral("0"));
    layout->addWidget(lblWeb0);
    // Only the target carries "mailto:"; the label shows the bare address.
    QLabel* lblWeb1 = Link(mail, QStringLiteral("mailto:") + mail, this, app);
    lblWeb1->setObjectName(QStringLiteral("lblWeb1"));
    lblWeb1->setProperty("Tag", QStringLiteral("0"));
    layout->addWidget(lblWeb1);

    auto* ok = new QPushButton(this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setProperty("Tag", QStringLiteral("1066"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignRight);

    // Must come after the last widget is made and before the texts below, which would otherwise be
    // open to being overwritten. The window, lblApp and cmdOK are given no text in this
    // constructor.
    ApplyFormTexts(*this, app, true);
    // Texts set after the numbered ones: the version, the address and the contact lines.
    lblVersion->setText(QStringLiteral("Version %1.%2.%3")
                            .arg(BuildInfo::VersionMajor())
                            .arg(BuildInfo::VersionMinor())
                            .arg(BuildInfo::VersionRevision()));
    for (int i = 0; i < address.size(); ++i)
        findChild<QLabel*>(QStringLiteral("lblAddress%1").arg(i))->setText(address.at(i));
    phone->setText(QStringLiteral("Tel: ") + LookupText(app, 5006));
    // The same markup as Link makes, so a click still reaches the target given there.
    lblWeb0->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(web.toHtmlEscaped()));
    lblWeb1->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(mail.toHtmlEscaped()));
    setFixedWidth(381);  // 5715 twips
    // The height is taken last, with the width fixed and the texts final. It is then fixed too, so
    // a text changed later would not make the box grow.
    adjustSize();
    setFixedHeight(sizeHint().height());
}
