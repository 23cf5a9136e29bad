#pragma once

#include "store/transmitters.h"

#include <QWidget>

class QCheckBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace store {
class TDMod;
}

namespace accounts {

// The IP transmitters that report for one account: a list and a form below
// it. Adding, changing and removing follow the operator's rights for
// records. A key is never shown: the list says only whether there is one,
// and the form's key field is masked.
class TransmittersPage : public QWidget
{
    Q_OBJECT
public:
    explicit TransmittersPage(store::TDMod &dm, QWidget *parent = nullptr);

    // Shows the transmitters of this account (empty: none).
    void setAccount(const QString &accountNo);
    QString account() const { return m_accountNo; }
    void applyRights();
    void retranslateUi();

    // The form's actions, for the buttons and for tests.
    void newTransmitter();
    bool saveTransmitter();
    bool deleteTransmitter();

    QTableWidget *grid;
    QLineEdit *edLinePrefix, *edTxAccount, *edKey;
    QCheckBox *cbAcceptPlain;
    QLabel *lblPlainWarning;
    QSpinBox *seSuperviseMins;
    QPushButton *btnNew, *btnSave, *btnRemove;

protected:
    void changeEvent(QEvent *event) override;

private:
    void reload(int selectId);
    void showRow();
    void showPlainWarning();
    store::Transmitter fromForm() const;
    const store::Transmitter *selected() const;

    store::TDMod &m_dm;
    QString m_accountNo;
    QList<store::Transmitter> m_rows;
    QList<QLabel *> m_captions;
    QFormLayout *m_form;
};

} // namespace accounts
