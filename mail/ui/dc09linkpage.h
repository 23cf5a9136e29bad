#pragma once

#include "mail/ui/tlinkeditfrm.h"

class QLabel;
class QLineEdit;

namespace mail::ui {

// A DC-09 receiver for IP alarm transmitters: its TCP and UDP ports (either
// may be left empty) and the address it listens on (every interface when
// empty, since panels reach it over the network).
class Dc09LinkPage : public LinkPage
{
    Q_OBJECT
public:
    explicit Dc09LinkPage(QWidget *parent = nullptr);
    QString kind() const override;
    QString title() const override;
    void load(const pipeline::LinkSettings &link) override;
    pipeline::LinkSettings store() const override;
    QString check() const override;
    void retranslateUi() override;

    QLineEdit *edTcpPort, *edUdpPort, *edListenAddress;

private:
    QLabel *m_lbTcpPort, *m_lbUdpPort, *m_lbListenAddress, *m_lbHint;
};

} // namespace mail::ui
