#include "mail/ui/dc09linkpage.h"

#include "localization/texts.h"
#include "pipeline/dc09listener.h"

#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

namespace mail::ui {

using namespace Qt::StringLiterals;

Dc09LinkPage::Dc09LinkPage(QWidget *parent) : LinkPage(parent)
{
    setObjectName(u"Dc09LinkPage"_s);
    const auto portEdit = [this](const QString &name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        e->setMaximumWidth(100);
        e->setValidator(new QIntValidator(1, 65535, e));
        return e;
    };
    edTcpPort = portEdit(u"edDc09TcpPort"_s);
    edUdpPort = portEdit(u"edDc09UdpPort"_s);
    edListenAddress = new QLineEdit(this);
    edListenAddress->setObjectName(u"edDc09ListenAddress"_s);
    edListenAddress->setMinimumWidth(220);
    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    m_lbTcpPort = new QLabel(this);
    m_lbTcpPort->setBuddy(edTcpPort);
    m_lbUdpPort = new QLabel(this);
    m_lbUdpPort->setBuddy(edUdpPort);
    m_lbListenAddress = new QLabel(this);
    m_lbListenAddress->setBuddy(edListenAddress);
    m_lbHint = new QLabel(this);
    m_lbHint->setObjectName(u"lbDc09Hint"_s);
    m_lbHint->setWordWrap(true);
    form->addRow(m_lbTcpPort, edTcpPort);
    form->addRow(m_lbUdpPort, edUdpPort);
    form->addRow(m_lbListenAddress, edListenAddress);
    form->addRow(m_lbHint);
    retranslateUi();
}

QString Dc09LinkPage::kind() const
{
    return QLatin1String(pipeline::kDc09Kind);
}

QString Dc09LinkPage::title() const
{
    return loc::text("SIA DC-09 receiver (IP transmitters)");
}

void Dc09LinkPage::load(const pipeline::LinkSettings &link)
{
    edTcpPort->setText(link.value(u"TCP Port"_s));
    edUdpPort->setText(link.value(u"UDP Port"_s));
    edListenAddress->setText(link.value(u"Listen Address"_s));
}

pipeline::LinkSettings Dc09LinkPage::store() const
{
    pipeline::LinkSettings link;
    link.kind = kind();
    const auto put = [&link](const QString &name, const QLineEdit *edit) {
        if (!edit->text().trimmed().isEmpty())
            link.values.insert(name, edit->text().trimmed());
    };
    put(u"TCP Port"_s, edTcpPort);
    put(u"UDP Port"_s, edUdpPort);
    put(u"Listen Address"_s, edListenAddress);
    return link;
}

QString Dc09LinkPage::check() const
{
    return pipeline::dc09Options(store()).error;
}

void Dc09LinkPage::retranslateUi()
{
    m_lbTcpPort->setText(loc::text("TCP port:"));
    m_lbUdpPort->setText(loc::text("UDP port:"));
    m_lbListenAddress->setText(loc::text("Listen address:"));
    edListenAddress->setPlaceholderText(loc::text("every interface"));
    m_lbHint->setText(loc::text("Panels reach this receiver over the network. Each transmitter "
                                "must be registered, with its key, in the account manager."));
}

} // namespace mail::ui
