#include "accounts/fieldbinder.h"

#include "core/guarded.h"
#include "store/schema.h"
#include "store/table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>

#include <memory>
#include <optional>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace accounts {

FieldBinder::FieldBinder(store::Table &table, QObject *parent) : QObject(parent), m_table(table)
{
    connect(&m_table, &store::Dataset::currentChanged, this, &FieldBinder::load);
    connect(&m_table, &store::Dataset::dataChanged, this, &FieldBinder::load);
    connect(&m_table, &store::Dataset::stateChanged, this, &FieldBinder::load);
}

void FieldBinder::store(int field, const QVariant &value)
{
    if (m_loading || m_storing)
        return;
    // The edit starting here must not show the row's old values over what
    // is being typed.
    // With no row to edit there is nothing to type into: starting an insert
    // is the "+" button's alone (and needs the right to add).
    if (m_table.state() == store::Dataset::State::Browse && m_table.recordCount() == 0) {
        load();
        return;
    }
    const QScopedValueRollback<bool> storing(m_storing, true);
    const bool ok = core::guarded([&]() {
        if (m_table.state() == store::Dataset::State::Browse)
            m_table.edit();
        m_table.field(field).setValue(value);
    });
    if (!ok) {
        m_storing = false;
        load();
        emit editFailed();
        return;
    }
    emit fieldStored();
}

void FieldBinder::bind(QLineEdit *edit, const QString &name)
{
    const int field = m_table.fieldIndex(name);
    const store::FieldDef &def = m_table.fieldDefs().at(field);
    if (def.type == store::FieldType::Text && def.size > 0)
        edit->setMaxLength(def.size);
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString &t) { store(field, t); });
    m_bindings << Binding{edit, field, [this, edit, field]() {
                              const QString t = m_table.field(field).asString();
                              if (edit->text() != t)
                                  edit->setText(t);
                          }};
}

void FieldBinder::bind(QPlainTextEdit *edit, const QString &name)
{
    const int field = m_table.fieldIndex(name);
    connect(edit, &QPlainTextEdit::textChanged, this,
            [this, edit, field]() { store(field, edit->toPlainText()); });
    m_bindings << Binding{edit, field, [this, edit, field]() {
                              const QString t = m_table.field(field).asString();
                              if (edit->toPlainText() != t)
                                  edit->setPlainText(t);
                          }};
}

void FieldBinder::bind(QCheckBox *box, const QString &name)
{
    const int field = m_table.fieldIndex(name);
    connect(box, &QCheckBox::clicked, this, [this, field](bool on) { store(field, on); });
    m_bindings << Binding{box, field,
                          [this, box, field]() { box->setChecked(m_table.field(field).asBoolean()); }};
}

void FieldBinder::bind(QComboBox *list, const QString &name, const QList<int> &values)
{
    const int field = m_table.fieldIndex(name);
    connect(list, &QComboBox::activated, this, [this, field, values](int index) {
        if (index >= 0 && index < values.size())
            store(field, values[index]);
    });
    m_bindings << Binding{list, field, [this, list, field, values]() {
                              // An unset value reads as 0, as everywhere.
                              list->setCurrentIndex(static_cast<int>(
                                  values.indexOf(m_table.field(field).asInteger())));
                          }};
}

FieldBinder::TypedTime FieldBinder::parseTime(const QString &text, QTime *time)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return TypedTime::Empty;
    static const QRegularExpression shape(
        QStringLiteral("^(\\d{1,4})$|^(\\d{1,2})[:. ]+(\\d{1,2})$"));
    const QRegularExpressionMatch m = shape.match(t);
    if (!m.hasMatch())
        return TypedTime::Incomplete;
    int hours = 0, minutes = 0;
    if (!m.captured(1).isEmpty()) {
        const QString digits = m.captured(1);
        // Up to two digits are hours; three or four end with the minutes.
        hours = digits.size() <= 2 ? digits.toInt() : digits.chopped(2).toInt();
        minutes = digits.size() <= 2 ? 0 : digits.right(2).toInt();
    } else {
        hours = m.captured(2).toInt();
        minutes = m.captured(3).toInt();
    }
    if (hours > 23 || minutes > 59)
        return TypedTime::Incomplete;
    if (time)
        *time = QTime(hours, minutes);
    return TypedTime::Time;
}

void FieldBinder::bindTime(QLineEdit *edit, const QString &name)
{
    const int field = m_table.fieldIndex(name);
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9:. ]{0,5}")), edit));
    // Each keystroke that makes a time (or clears it) stores it; the text
    // shows as hh:mm once the field is left. Left as no time of day, the
    // field gets back the value it had before the typing began.
    auto before = std::make_shared<std::optional<QVariant>>();
    connect(edit, &QLineEdit::textEdited, this, [this, field, before](const QString &text) {
        if (!*before && m_table.isOpen())
            *before = m_table.field(field).value();
        QTime t;
        switch (parseTime(text, &t)) {
        case TypedTime::Empty:
            store(field, QVariant());
            break;
        case TypedTime::Time:
            store(field, t);
            break;
        case TypedTime::Incomplete:
            break;
        }
    });
    auto show = [this, edit, field]() {
        // A time never set shows as nothing, not as midnight.
        const store::Field f = m_table.field(field);
        const QTime t = f.isNull() ? QTime() : f.asTime();
        const QString text = t.isValid() ? t.toString(QStringLiteral("hh:mm")) : QString();
        if (edit->text() != text)
            edit->setText(text);
    };
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, field, show, before]() {
        if (!m_table.isOpen())
            return;
        if (*before && parseTime(edit->text(), nullptr) == TypedTime::Incomplete)
            store(field, **before);
        before->reset();
        show();
    });
    m_bindings << Binding{edit, field, show};
}

void FieldBinder::bindReadOnly(QLineEdit *edit, const QString &name, std::function<QString()> format)
{
    const int field = m_table.fieldIndex(name);
    edit->setReadOnly(true);
    m_bindings << Binding{edit, field, [this, edit, field, format]() {
                              const QDateTime t = m_table.field(field).asDateTime();
                              edit->setText(t.isValid() ? QLocale::c().toString(t, format())
                                                        : QString());
                          }};
}

void FieldBinder::load()
{
    if (!m_table.isOpen() || m_storing)
        return;
    const QScopedValueRollback<bool> loading(m_loading, true);
    for (const Binding &b : std::as_const(m_bindings)) {
        if (b.widget)
            b.load();
    }
}

QString FieldBinder::caption(int field) const
{
    auto bare = [](QString text) {
        text.remove(QLatin1Char('&'));
        text = text.trimmed();
        return text.endsWith(QLatin1Char(':')) ? text.chopped(1).trimmed() : text;
    };
    for (const Binding &b : m_bindings) {
        if (!b.widget || b.field != field)
            continue;
        if (!b.widget->accessibleName().isEmpty())
            return bare(b.widget->accessibleName());
        for (QLabel *label : b.widget->window()->findChildren<QLabel *>()) {
            if (label->buddy() == b.widget)
                return bare(label->text());
        }
        if (auto *box = qobject_cast<QCheckBox *>(b.widget.data()))
            return bare(box->text());
    }
    return {};
}

QList<QWidget *> FieldBinder::widgets() const
{
    QList<QWidget *> out;
    for (const Binding &b : m_bindings) {
        if (b.widget)
            out << b.widget;
    }
    return out;
}

} // namespace accounts
