/*
 * Shows help pages in a text browser with Back, Forward and Contents buttons. ShowSection is the
 * way in: it stores the page's path, which the Contents button reads later, and brings the window
 * to the front. The browser keeps the history, and its historyChanged signal keeps the Back and
 * Forward buttons in step with it.
 */
#include "gui/app/frmHelp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

frmHelp::frmHelp(const QString& title, QWidget* parent) : QDialog(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(title);
    // Closing only hides the window, so ShowSection can show the same one again.
    setAttribute(Qt::WA_DeleteOnClose, false);

    const auto button = [this](const char* name, const QString& text, QKeySequence key) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setAccessibleName(QString(text).remove(QLatin1Char('&')));
        // Has to follow setText, which sets a shortcut of its own from the "&" and would overwrite
        // this one.
        b->setShortcut(key);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return b;
    };
    cmdBack = button("cmdBack", tr("&Back"), QKeySequence::Back);
    cmdForward = button("cmdForward", tr("&Forward"), QKeySequence::Forward);
    cmdContents = button("cmdContents", tr("&Contents"), QKeySequence(Qt::ALT | Qt::Key_Home));

    lblNote = new QLabel(this);
    lblNote->setObjectName(QStringLiteral("lblHelpNote"));
    lblNote->setWordWrap(true);
    lblNote->setAccessibleName(tr("Note"));
    lblNote->hide();

    txtHelp = new QTextBrowser(this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->setAccessibleName(tr("Help text"));
    // Links inside the page move within the window; web and mail addresses go to the desktop's programs.
    txtHelp->setOpenLinks(true);
    txtHelp->setOpenExternalLinks(true);
    connect(cmdBack, &QToolButton::clicked, txtHelp, &QTextBrowser::backward);
    connect(cmdForward, &QToolButton::clicked, txtHelp, &QTextBrowser::forward);
    // The path is read at the click, so the button leads to the top of the page last given to
    // ShowSection.
    connect(cmdContents, &QToolButton::clicked, this, [this] { txtHelp->setSource(QUrl::fromLocalFile(page)); });
    connect(txtHelp, &QTextBrowser::historyChanged, this, &frmHelp::UpdateButtons);

    auto* bar = new QHBoxLayout;
    bar->addWidget(cmdBack);
    bar->addWidget(cmdForward);
    bar->addWidget(cmdContents);
    bar->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(lblNote);
    layout->addWidget(txtHelp, 1);
    resize(760, 640);
    UpdateButtons();
}

void frmHelp::ShowSection(const QString& pagePath, const QString& section, const QString& note)
{
    page = pagePath;
    QUrl url = QUrl::fromLocalFile(pagePath);
    // The section is a bare id without "#"; with an empty one the page opens without an anchor.
    if (!section.isEmpty())
        url.setFragment(section);
    txtHelp->setSource(url);
    if (!section.isEmpty())
        txtHelp->scrollToAnchor(section);
    lblNote->setText(note);
    lblNote->setVisible(!note.isEmpty());
    show();
    // show() does nothing for a window that is already visible, so raising and activating are what
    // bring it forward.
    raise();
    activateWindow();
}

void frmHelp::UpdateButtons()
{
    cmdBack->setEnabled(txtHelp->isBackwardAvailable());
    cmdForward->setEnabled(txtHelp->isForwardAvailable());
}
