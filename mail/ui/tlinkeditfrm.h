#pragma once

#include "pipeline/linksettings.h"

#include <QDialog>
#include <QWidget>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QPushButton;

namespace mail::ui {

// The values of one kind of receiver link, in the link editor.
class LinkPage : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    // The settings file's name of the kind ("serial").
    virtual QString kind() const = 0;
    // The kind as the operator chooses it (translated).
    virtual QString title() const = 0;
    virtual void load(const pipeline::LinkSettings &link) = 0;
    virtual pipeline::LinkSettings store() const = 0;
    // Why the values cannot be used (translated), or empty.
    virtual QString check() const = 0;
    virtual void retranslateUi() = 0;
};

// A receiver's serial automation port.
class SerialLinkPage : public LinkPage
{
    Q_OBJECT
public:
    explicit SerialLinkPage(QWidget *parent = nullptr);
    QString kind() const override;
    QString title() const override;
    void load(const pipeline::LinkSettings &link) override;
    pipeline::LinkSettings store() const override;
    QString check() const override;
    void retranslateUi() override;

    QComboBox *cbDevice, *cbSpeed, *cbDataBits, *cbParity, *cbStopBits, *cbFlowControl;

private:
    QLabel *m_lbDevice, *m_lbSpeed, *m_lbDataBits, *m_lbParity, *m_lbStopBits, *m_lbFlow;
};

// A receiver listening at a network address.
class ClientLinkPage : public LinkPage
{
    Q_OBJECT
public:
    explicit ClientLinkPage(QWidget *parent = nullptr);
    QString kind() const override;
    QString title() const override;
    void load(const pipeline::LinkSettings &link) override;
    pipeline::LinkSettings store() const override;
    QString check() const override;
    void retranslateUi() override;

    QLineEdit *edHost, *edPort;

private:
    QLabel *m_lbHost, *m_lbPort;
};

// "Receiver Link": one link's kind and values. OK keeps them only when they
// can be used; otherwise it says why and the dialog stays open.
class TLinkEditFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TLinkEditFrm(const pipeline::LinkSettings &link, QWidget *parent = nullptr);

    pipeline::LinkSettings link() const;
    void accept() override;

    QComboBox *cbKind;
    QPushButton *btnOK, *btnCancel;
    const std::vector<LinkPage *> &pages() const { return m_pages; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
    LinkPage *currentPage() const;

    std::vector<LinkPage *> m_pages;
    QStackedWidget *m_stack;
    QLabel *m_lbKind;
    pipeline::LinkSettings m_shown;
};

} // namespace mail::ui
