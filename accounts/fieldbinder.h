#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTime>
#include <QVariant>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace store {
class Table;
}

namespace accounts {

// Keeps edit widgets and the fields of a table cursor's current row
// together: the widgets show the row (or its unsaved values), and what the
// operator types starts an edit of the row and goes into its buffer.
class FieldBinder : public QObject
{
    Q_OBJECT
public:
    explicit FieldBinder(store::Table &table, QObject *parent = nullptr);

    void bind(QLineEdit *edit, const QString &field);
    void bind(QPlainTextEdit *edit, const QString &field);
    void bind(QCheckBox *box, const QString &field);
    // values: the stored value of each item of the list, in order.
    void bind(QComboBox *list, const QString &field, const QList<int> &values);
    // A time of day typed as hours and minutes; empty text is no time.
    void bindTime(QLineEdit *edit, const QString &field);

    // How typed time text reads: empty is no time; otherwise hours and
    // minutes, with or without a separator ("8", "08", "830", "0830",
    // "8:30", "8.30", "8 30"). Incomplete: not (yet) a time of day.
    enum class TypedTime { Empty, Time, Incomplete };
    static TypedTime parseTime(const QString &text, QTime *time);
    // Shown only, in the given date-time format.
    void bindReadOnly(QLineEdit *edit, const QString &field, std::function<QString()> format);

    // Shows the current row again.
    void load();
    // The widgets bound to fields, for the window's rights.
    QList<QWidget *> widgets() const;
    // The name the window shows a field by: its widget's accessible name,
    // else the caption of its label, else the widget's own text; empty for
    // a field no widget shows.
    QString caption(int field) const;

signals:
    // A typed value went into the row's buffer.
    void fieldStored();
    // Typing into a field failed (the row could not be put into edit mode).
    void editFailed();

private:
    struct Binding
    {
        QPointer<QWidget> widget;
        int field;
        std::function<void()> load;
    };
    void store(int field, const QVariant &value);

    store::Table &m_table;
    QList<Binding> m_bindings;
    bool m_loading = false;
    bool m_storing = false;
};

} // namespace accounts
