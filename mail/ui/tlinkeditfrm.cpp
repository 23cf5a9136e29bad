#include "mail/ui/tlinkeditfrm.h"
#include "mail/ui/dc09linkpage.h"

#include "core/messages.h"
#include "localization/texts.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace mail::ui {

using namespace Qt::StringLiterals;

namespace {

QComboBox *combo(QWidget *parent, const char *name, const QStringList &items, bool editable)
{
    auto *cb = new QComboBox(parent);
    cb->setObjectName(QString::fromLatin1(name));
    cb->addItems(items);
    cb->setEditable(editable);
    return cb;
}

void choose(QComboBox *cb, const QString &text, const QString &fallback)
{
    const QString wanted = text.trimmed().isEmpty() ? fallback : text.trimmed();
    const int i = cb->findText(wanted, Qt::MatchFixedString);
    if (i >= 0)
        cb->setCurrentIndex(i);
    else if (cb->isEditable())
        cb->setEditText(wanted);
}

} // namespace

// ---- Serial line -----------------------------------------------------------

SerialLinkPage::SerialLinkPage(QWidget *parent) : LinkPage(parent)
{
    setObjectName(u"SerialLinkPage"_s);
    QStringList devices;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        devices.append(info.systemLocation());
    cbDevice = combo(this, "cbDevice", devices, true);
    cbDevice->setMinimumWidth(220);
    cbSpeed = combo(this, "cbSpeed",
                    {u"1200"_s, u"2400"_s, u"4800"_s, u"9600"_s, u"19200"_s, u"38400"_s,
                     u"57600"_s, u"115200"_s},
                    true);
    cbSpeed->setValidator(new QIntValidator(50, 4000000, cbSpeed));
    cbDataBits = combo(this, "cbDataBits", {u"5"_s, u"6"_s, u"7"_s, u"8"_s}, false);
    cbParity = combo(this, "cbParity", {}, false);
    cbStopBits = combo(this, "cbStopBits", {u"1"_s, u"1.5"_s, u"2"_s}, false);
    cbFlowControl = combo(this, "cbFlowControl", {}, false);
    // The file's names ride along as item data; the texts are translated.
    for (const char *name : {"None", "Even", "Odd", "Mark", "Space"})
        cbParity->addItem(QString(), QString::fromLatin1(name));
    for (const char *name : {"None", "Hardware", "Software"})
        cbFlowControl->addItem(QString(), QString::fromLatin1(name));

    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    auto row = [this, form](QWidget *field) {
        auto *lb = new QLabel(this);
        lb->setBuddy(field);
        form->addRow(lb, field);
        return lb;
    };
    m_lbDevice = row(cbDevice);
    m_lbSpeed = row(cbSpeed);
    m_lbDataBits = row(cbDataBits);
    m_lbParity = row(cbParity);
    m_lbStopBits = row(cbStopBits);
    m_lbFlow = row(cbFlowControl);
    load(pipeline::toSettings(pipeline::SerialLine{}));
    retranslateUi();
}

QString SerialLinkPage::kind() const
{
    return QLatin1String(pipeline::kSerialKind);
}

QString SerialLinkPage::title() const
{
    return loc::text("Serial line");
}

void SerialLinkPage::load(const pipeline::LinkSettings &link)
{
    cbDevice->setEditText(link.value(u"Device"_s));
    choose(cbSpeed, link.value(u"Speed"_s), u"9600"_s);
    choose(cbDataBits, link.value(u"Data Bits"_s), u"8"_s);
    choose(cbStopBits, link.value(u"Stop Bits"_s), u"1"_s);
    const auto pick = [](QComboBox *cb, const QString &value) {
        const int i = cb->findData(value.trimmed(), Qt::UserRole, Qt::MatchFixedString);
        cb->setCurrentIndex(i >= 0 ? i : 0);
    };
    pick(cbParity, link.value(u"Parity"_s));
    pick(cbFlowControl, link.value(u"Flow Control"_s));
}

pipeline::LinkSettings SerialLinkPage::store() const
{
    pipeline::LinkSettings link;
    link.kind = kind();
    link.values.insert(u"Device"_s, cbDevice->currentText().trimmed());
    link.values.insert(u"Speed"_s, cbSpeed->currentText().trimmed());
    link.values.insert(u"Data Bits"_s, cbDataBits->currentText());
    link.values.insert(u"Parity"_s, cbParity->currentData().toString());
    link.values.insert(u"Stop Bits"_s, cbStopBits->currentText());
    link.values.insert(u"Flow Control"_s, cbFlowControl->currentData().toString());
    return link;
}

QString SerialLinkPage::check() const
{
    return pipeline::serialLine(store()).error;
}

void SerialLinkPage::retranslateUi()
{
    m_lbDevice->setText(loc::text("Device:"));
    m_lbSpeed->setText(loc::text("Speed (baud):"));
    m_lbDataBits->setText(loc::text("Data bits:"));
    m_lbParity->setText(loc::text("Parity:"));
    m_lbStopBits->setText(loc::text("Stop bits:"));
    m_lbFlow->setText(loc::text("Flow control:"));
    const QStringList parities{loc::text("None"), loc::text("Even"), loc::text("Odd"),
                               loc::text("Mark"), loc::text("Space")};
    for (int i = 0; i < cbParity->count(); ++i)
        cbParity->setItemText(i, parities.value(i));
    const QStringList flows{loc::text("None"), loc::text("Hardware (RTS/CTS)"),
                            loc::text("Software (XON/XOFF)")};
    for (int i = 0; i < cbFlowControl->count(); ++i)
        cbFlowControl->setItemText(i, flows.value(i));
}

// ---- Network address -------------------------------------------------------

ClientLinkPage::ClientLinkPage(QWidget *parent) : LinkPage(parent)
{
    setObjectName(u"ClientLinkPage"_s);
    edHost = new QLineEdit(this);
    edHost->setObjectName(u"edHost"_s);
    edHost->setMinimumWidth(220);
    edPort = new QLineEdit(this);
    edPort->setObjectName(u"edPort"_s);
    edPort->setMaximumWidth(100);
    edPort->setValidator(new QIntValidator(1, 65535, edPort));
    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    m_lbHost = new QLabel(this);
    m_lbHost->setBuddy(edHost);
    m_lbPort = new QLabel(this);
    m_lbPort->setBuddy(edPort);
    form->addRow(m_lbHost, edHost);
    form->addRow(m_lbPort, edPort);
    retranslateUi();
}

QString ClientLinkPage::kind() const
{
    return QLatin1String(pipeline::kClientKind);
}

QString ClientLinkPage::title() const
{
    return loc::text("Receiver at a network address");
}

void ClientLinkPage::load(const pipeline::LinkSettings &link)
{
    edHost->setText(link.value(u"Host"_s));
    edPort->setText(link.value(u"Port"_s));
}

pipeline::LinkSettings ClientLinkPage::store() const
{
    pipeline::LinkSettings link;
    link.kind = kind();
    link.values.insert(u"Host"_s, edHost->text().trimmed());
    link.values.insert(u"Port"_s, edPort->text().trimmed());
    return link;
}

QString ClientLinkPage::check() const
{
    return pipeline::clientAddress(store()).error;
}

void ClientLinkPage::retranslateUi()
{
    m_lbHost->setText(loc::text("Address (host name or IP):"));
    m_lbPort->setText(loc::text("TCP Port:"));
}

// ---- The editor ------------------------------------------------------------

TLinkEditFrm::TLinkEditFrm(const pipeline::LinkSettings &link, QWidget *parent)
    : QDialog(parent), m_shown(link)
{
    setObjectName(u"LinkEditFrm"_s);
    setModal(true);
    m_pages = {new SerialLinkPage(this), new ClientLinkPage(this), new Dc09LinkPage(this)};
    cbKind = new QComboBox(this);
    cbKind->setObjectName(u"cbKind"_s);
    m_stack = new QStackedWidget(this);
    for (LinkPage *page : m_pages) {
        cbKind->addItem(QString(), page->kind());
        m_stack->addWidget(page);
        if (page->kind() == link.kind)
            page->load(link);
    }
    connect(cbKind, &QComboBox::currentIndexChanged, m_stack, &QStackedWidget::setCurrentIndex);
    const int shown = cbKind->findData(link.kind);
    cbKind->setCurrentIndex(shown >= 0 ? shown : 0);
    m_stack->setCurrentIndex(cbKind->currentIndex());

    m_lbKind = new QLabel(this);
    m_lbKind->setBuddy(cbKind);
    auto *kindRow = new QHBoxLayout;
    kindRow->addWidget(m_lbKind);
    kindRow->addWidget(cbKind, 1);

    btnOK = new QPushButton(this);
    btnOK->setObjectName(u"btnOK"_s);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(u"btnCancel"_s);
    connect(btnOK, &QPushButton::clicked, this, &TLinkEditFrm::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(kindRow);
    layout->addWidget(m_stack);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    retranslateUi();
}

LinkPage *TLinkEditFrm::currentPage() const
{
    return m_pages.at(static_cast<size_t>(std::max(0, cbKind->currentIndex())));
}

pipeline::LinkSettings TLinkEditFrm::link() const
{
    pipeline::LinkSettings link = currentPage()->store();
    // Values of the same kind the editor does not show are kept.
    if (link.kind == m_shown.kind) {
        for (auto it = m_shown.values.cbegin(); it != m_shown.values.cend(); ++it) {
            if (!link.values.contains(it.key()))
                link.values.insert(it.key(), it.value());
        }
    }
    return link;
}

void TLinkEditFrm::accept()
{
    const QString error = currentPage()->check();
    if (!error.isEmpty()) {
        core::messages().error(error);
        return;
    }
    QDialog::accept();
}

void TLinkEditFrm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TLinkEditFrm::retranslateUi()
{
    setWindowTitle(loc::text("Receiver Link"));
    m_lbKind->setText(loc::text("Kind:"));
    for (size_t i = 0; i < m_pages.size(); ++i) {
        m_pages[i]->retranslateUi();
        cbKind->setItemText(int(i), m_pages[i]->title());
    }
    btnOK->setText(loc::text("OK"));
    btnCancel->setText(loc::text("Cancel"));
}

} // namespace mail::ui
