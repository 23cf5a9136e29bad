#include "mail/ui/tcomsetupfrm.h"

#include "core/messages.h"
#include "localization/texts.h"
#include "mail/ui/tlinkeditfrm.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace mail::ui {

TComSetupFrm::TComSetupFrm(const CommSettings &current, bool receiverLogOn,
                           LogSwitch setReceiverLog, QWidget *parent)
    : QDialog(parent), m_shown(current), m_setReceiverLog(std::move(setReceiverLog))
{
    setObjectName(QStringLiteral("ComSetupFrm"));
    setModal(true);

    auto lineEdit = [this](const char *name, const QString &text) {
        auto *ed = new QLineEdit(text, this);
        ed->setObjectName(QString::fromLatin1(name));
        ed->setMinimumWidth(220);
        return ed;
    };
    edPort = lineEdit("edPort", current.Port);
    edPort->setMinimumWidth(80);
    edPort->setMaximumWidth(100);
    edHost = lineEdit("edHost", current.EmailHost);
    edUserName = lineEdit("edUserName", current.EmailUserName);
    edPassword = lineEdit("edPassword", current.EmailPassword);
    edPassword->setEchoMode(QLineEdit::Password);
    edPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    edSenderAdd = lineEdit("edSenderAdd", current.EmailSender);

    cbLogMessages = new QCheckBox(this);
    cbLogMessages->setObjectName(QStringLiteral("cbLogMessages"));
    cbLogMessages->setChecked(receiverLogOn);
    // Acts at once: the log follows the tick, whichever button closes the dialog.
    connect(cbLogMessages, &QCheckBox::clicked, this, [this](bool checked) {
        if (m_setReceiverLog)
            m_setReceiverLog(checked);
    });

    m_portGroup = new QGroupBox(this);
    m_portGroup->setObjectName(QStringLiteral("gbPort"));
    m_lbPort = new QLabel(this);
    m_lbPort->setObjectName(QStringLiteral("lbPort"));
    m_lbPort->setBuddy(edPort);
    auto *portRow = new QHBoxLayout;
    portRow->addWidget(m_lbPort);
    portRow->addWidget(edPort);
    portRow->addSpacing(24);
    portRow->addWidget(cbLogMessages);
    portRow->addStretch();
    m_portGroup->setLayout(portRow);

    // The other links: serial lines and receivers we connect to.
    m_linksGroup = new QGroupBox(this);
    m_linksGroup->setObjectName(QStringLiteral("gbLinks"));
    lvLinks = new QListWidget(this);
    lvLinks->setObjectName(QStringLiteral("lvLinks"));
    lvLinks->setMaximumHeight(lvLinks->fontMetrics().height() * 5 + 8);
    auto linkButton = [this](const char *name) {
        auto *b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    btnAddLink = linkButton("btnAddLink");
    btnEditLink = linkButton("btnEditLink");
    btnRemoveLink = linkButton("btnRemoveLink");
    connect(btnAddLink, &QPushButton::clicked, this, [this] { editLink(-1); });
    connect(btnEditLink, &QPushButton::clicked, this,
            [this] { editLink(lvLinks->currentRow()); });
    connect(btnRemoveLink, &QPushButton::clicked, this, &TComSetupFrm::removeLink);
    connect(lvLinks, &QListWidget::itemDoubleClicked, this,
            [this] { editLink(lvLinks->currentRow()); });
    connect(lvLinks, &QListWidget::currentRowChanged, this, &TComSetupFrm::enableLinkButtons);
    auto *linkButtons = new QVBoxLayout;
    linkButtons->addWidget(btnAddLink);
    linkButtons->addWidget(btnEditLink);
    linkButtons->addWidget(btnRemoveLink);
    linkButtons->addStretch();
    auto *linksRow = new QHBoxLayout;
    linksRow->addWidget(lvLinks, 1);
    linksRow->addLayout(linkButtons);
    m_linksGroup->setLayout(linksRow);

    m_emailGroup = new QGroupBox(this);
    m_emailGroup->setObjectName(QStringLiteral("gbEmail"));
    auto *form = new QFormLayout;
    auto label = [this](QLineEdit *buddy) {
        auto *lb = new QLabel(this);
        lb->setBuddy(buddy);
        return lb;
    };
    m_lbHost = label(edHost);
    m_lbUserName = label(edUserName);
    m_lbPassword = label(edPassword);
    m_lbSender = label(edSenderAdd);
    m_lbHost->setObjectName(QStringLiteral("lbHost"));
    m_lbUserName->setObjectName(QStringLiteral("lbUserName"));
    m_lbPassword->setObjectName(QStringLiteral("lbPassword"));
    m_lbSender->setObjectName(QStringLiteral("lbSender"));
    form->addRow(m_lbHost, edHost);
    form->addRow(m_lbUserName, edUserName);
    form->addRow(m_lbPassword, edPassword);
    form->addRow(m_lbSender, edSenderAdd);
    m_emailGroup->setLayout(form);

    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK, &QPushButton::clicked, this, &TComSetupFrm::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_portGroup);
    layout->addWidget(m_linksGroup);
    layout->addWidget(m_emailGroup);
    layout->addLayout(buttons);
    // A fixed-size dialog; as a child of the main window it opens centred on it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    retranslateUi();
    enableLinkButtons();
}

void TComSetupFrm::setLinks(const QList<pipeline::LinkSettings> &links)
{
    m_links = links;
    showLinks();
}

void TComSetupFrm::showLinks()
{
    const int row = lvLinks->currentRow();
    lvLinks->clear();
    for (const pipeline::LinkSettings &link : std::as_const(m_links))
        lvLinks->addItem(pipeline::linkName(link));
    if (!m_links.isEmpty())
        lvLinks->setCurrentRow(std::clamp(row, 0, int(m_links.size()) - 1));
    enableLinkButtons();
}

void TComSetupFrm::enableLinkButtons()
{
    const int row = lvLinks->currentRow();
    btnEditLink->setEnabled(row >= 0 && row < m_links.size());
    btnRemoveLink->setEnabled(row >= 0 && row < m_links.size());
    btnAddLink->setEnabled(m_links.size() < pipeline::kMaxLinks);
}

void TComSetupFrm::editLink(int row)
{
    if (row >= m_links.size() || (row < 0 && m_links.size() >= pipeline::kMaxLinks))
        return;
    TLinkEditFrm editor(row >= 0 ? m_links.at(row) : pipeline::LinkSettings{}, this);
    if (editor.exec() != QDialog::Accepted)
        return;
    if (row >= 0) {
        m_links[row] = editor.link();
    } else {
        m_links.append(editor.link());
        row = int(m_links.size()) - 1;
    }
    showLinks();
    lvLinks->setCurrentRow(row);
}

void TComSetupFrm::removeLink()
{
    const int row = lvLinks->currentRow();
    if (row < 0 || row >= m_links.size())
        return;
    m_links.removeAt(row);
    showLinks();
}

void TComSetupFrm::accept()
{
    // A station with no way in for its alarms is never what is meant.
    if (edPort->text().trimmed().isEmpty() && m_links.isEmpty()) {
        core::messages().error(loc::text("No receiver link is left: enter the TCP port or add "
                                         "a link."));
        edPort->setFocus();
        return;
    }
    QDialog::accept();
}

CommSettings TComSetupFrm::settings() const
{
    return {edPort->text(), edHost->text(), edUserName->text(), edPassword->text(),
            edSenderAdd->text()};
}

bool TComSetupFrm::portChanged() const
{
    return edPort->text() != m_shown.Port;
}

void TComSetupFrm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TComSetupFrm::retranslateUi()
{
    setWindowTitle(loc::text("Communication Setup"));
    m_portGroup->setTitle(loc::text("Rovask Port "));
    m_lbPort->setText(loc::text("TCP Port:"));
    cbLogMessages->setText(loc::text("Log Rovask Messages"));
    m_linksGroup->setTitle(loc::text("Other receiver links"));
    btnAddLink->setText(loc::text("Add..."));
    btnEditLink->setText(loc::text("Edit..."));
    btnRemoveLink->setText(loc::text("Remove"));
    showLinks();
    m_emailGroup->setTitle(loc::text("Email Settings"));
    m_lbHost->setText(loc::text("Email Server (SMTP):"));
    m_lbUserName->setText(loc::text("Account User Name:"));
    m_lbPassword->setText(loc::text("Account Password:"));
    m_lbSender->setText(loc::text("Senders Email Address:"));
    btnOK->setText(loc::text("OK"));
    btnCancel->setText(loc::text("Cancel"));
}

} // namespace mail::ui
