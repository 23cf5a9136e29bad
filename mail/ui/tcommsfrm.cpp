#include "mail/ui/tcommsfrm.h"

#include "localization/texts.h"
#include "mail/ui/gridmodel.h"
#include "mail/ui/viewergrid.h"
#include "store/errors.h"
#include "store/eventstore.h"
#include "store/schema.h"
#include "store/table.h"
#include "store/tdmod.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <QStyle>
#include <QScreen>

#include <algorithm>

namespace mail::ui {

QPointer<TCommsFrm> TCommsFrm::s_instance;

namespace {

const QList<GridColumn> &commsColumns()
{
    static const QList<GridColumn> columns{
        {"DateTime", "Date & Time", Qt::AlignLeft, 125},
        {"RxNo", "Rx No", Qt::AlignHCenter, 60},
        {"LineNo", "Line No", Qt::AlignHCenter, 60},
        {"Protocol", "Protocol", Qt::AlignHCenter, 60},
        {"Data", "Data", Qt::AlignLeft, 317},
    };
    return columns;
}

} // namespace

TCommsFrm *TCommsFrm::showViewer(store::TDMod &dm, const QString &dateTimeFormat, QWidget *parent)
{
    if (!s_instance) {
        s_instance = new TCommsFrm(dm, dateTimeFormat, parent);
        // Opened over the middle of the main window, never over its menu bar
        // in the corner of the screen.
        if (parent) {
            const QWidget *main = parent->window();
            QPoint at = main->geometry().center() - s_instance->rect().center();
            at.setY(std::max(at.y(), main->geometry().top()));
            s_instance->move(at);
        }
    }
    s_instance->show();
    s_instance->raise();
    s_instance->activateWindow();
    return s_instance;
}

TCommsFrm *TCommsFrm::instance()
{
    return s_instance;
}

void TCommsFrm::setDateTimeFormat(const QString &format)
{
    m_model->setDateTimeFormat(format);
    DBGrid1->setColumnWidth(0, stampColumnWidth(fontMetrics(), format));
}

TCommsFrm::TCommsFrm(store::TDMod &dm, const QString &dateTimeFormat, QWidget *parent)
    : QWidget(parent, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("CommsFrm"));
    setAttribute(Qt::WA_DeleteOnClose);

    // A cursor of its own, so browsing here never moves the receiver's.
    m_comms = new store::Table(dm.database(), QStringLiteral("Comms"),
                               QStringLiteral("tbCommsView"), this);
    m_comms->open();
    m_model = new DatasetGridModel(*m_comms, commsColumns(), dateTimeFormat, this);
    // A station keeps millions of rows: the grid reads them as it scrolls.
    m_model->setBatchSize(kBatch);
    // A busy line stores many rows a second; the viewer re-reads its rows
    // at most a few times a second, so watching it never slows intake.
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setSingleShot(true);
    m_refreshTimer->setInterval(200);
    connect(m_refreshTimer, &QTimer::timeout, this, &TCommsFrm::showStoredRows);
    connect(dm.tbComms, &store::Dataset::dataChanged, this, &TCommsFrm::rowsStored);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    setUpViewerGrid(DBGrid1, m_model);
    for (int i = 0; i < commsColumns().size(); ++i)
        DBGrid1->setColumnWidth(i, commsColumns()[i].width);
    DBGrid1->setColumnWidth(0, stampColumnWidth(fontMetrics(), dateTimeFormat));

    edMessage = new QLineEdit(this);
    edMessage->setObjectName(QStringLiteral("edMessage"));
    edMessage->setReadOnly(true);
    m_messageCaption = new QLabel(this);
    m_messageCaption->setBuddy(edMessage);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TCommsFrm::showMessage);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DBGrid1);
    auto *message = new QHBoxLayout;
    message->setContentsMargins(4, 2, 4, 4);
    message->addWidget(m_messageCaption);
    message->addWidget(edMessage, 1);
    layout->addLayout(message);
    // Wide enough for every column beside the scroll bar, within the screen.
    int width = 2 * DBGrid1->frameWidth() + DBGrid1->verticalHeader()->sizeHint().width() +
                DBGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    for (int i = 0; i < commsColumns().size(); ++i)
        width += DBGrid1->columnWidth(i);
    QSize size(width, 400);
    if (const QScreen *screen = parent ? parent->screen() : this->screen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(20, 60));
    resize(size);
    retranslateUi();
}

void TCommsFrm::rowsStored()
{
    if (!m_refreshTimer->isActive())
        m_refreshTimer->start();
}

void TCommsFrm::showStoredRows()
{
    QScrollBar *bar = DBGrid1->verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    try {
        // Only the rows stored since: the refresh costs the same with ten
        // rows as with millions.
        m_comms->refreshAppended();
    } catch (const store::EStoreError &) {
        // A busy store: the rows show at the next refresh.
        return;
    }
    // Someone watching the newest rows keeps seeing them.
    if (atEnd)
        DBGrid1->scrollToBottom();
}

void TCommsFrm::showMessage(const QModelIndex &current)
{
    static const int idField = store::tableDef(QStringLiteral("Comms"))->fieldIndex(QStringLiteral("ID"));
    if (!current.isValid()) {
        edMessage->clear();
        return;
    }
    const int id = m_model->rowValues(current.row()).value(idField).toInt();
    try {
        edMessage->setText(m_dm.events().commsText(id));
    } catch (const store::EStoreError &) {
        // A busy store: the grid's cut text until the row is chosen again.
        edMessage->setText(m_model->index(current.row(), commsColumns().size() - 1).data().toString());
    }
    edMessage->setCursorPosition(0);
}

void TCommsFrm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void TCommsFrm::retranslateUi()
{
    setWindowTitle(loc::text("Received Communication Data"));
    m_messageCaption->setText(loc::text("Whole message:"));
    m_model->retranslate();
}

} // namespace mail::ui
