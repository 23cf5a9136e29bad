#pragma once

#include <QAbstractTableModel>
#include <QSet>
#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;
class QTableView;
class QToolButton;

namespace core {
class Notices;
struct Notice;
} // namespace core

namespace console {

// The notice list as rows, newest first: level, text, count, first and last
// seen. Texts are rendered in the language in use each time they are asked for.
class NoticeModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        Level,
        Text,
        Count,
        FirstSeen,
        LastSeen,
        Columns
    };
    explicit NoticeModel(const core::Notices &notices, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    const core::Notice *notice(int row) const;
    void setDateFormat(const QString &format);
    // The list changed, or the language did: every row is made again.
    void reload();

private:
    const core::Notices &m_notices;
    QString m_dateFormat;
};

// The notice area at the foot of the main window: a one-line strip with the
// newest notice, which opens into the list with Dismiss buttons. It never
// takes the focus nor covers the pending view; it repaints when the notice
// list says it changed (once per turn of the event loop), not per notice.
// Opening it, or any click in it, tells the list the operator has seen it.
class NoticePanel : public QWidget
{
    Q_OBJECT
public:
    explicit NoticePanel(core::Notices &notices, QWidget *parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    // Opens (and marks every notice seen) or closes the list.
    void setExpanded(bool on);
    void setDateFormat(const QString &format);
    void retranslateUi();

    // The selected notices are removed.
    void dismissSelected();
    void dismissResolved();

    NoticeModel *model() const { return m_model; }

    QToolButton *btnNotices;
    QLabel *lbNoticeLatest;
    QTableView *lvNotices;
    QPushButton *btnNoticeDismiss;
    QPushButton *btnNoticeDismissResolved;

signals:
    void expandedChanged(bool expanded);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What the strip and the list show, from the notice list as it is now.
    void refresh();
    void showStrip();
    void selectionChanged();
    // The level, count and time columns as wide as their titles and values.
    void fitColumns();

    core::Notices &m_notices;
    NoticeModel *m_model;
    QString m_dateFormat;
    bool m_expanded = false;
    // The notices of the rows shown, and those the operator selected.
    std::vector<quint64> m_shownIds;
    QSet<quint64> m_selected;
    bool m_reloading = false;
};

} // namespace console
