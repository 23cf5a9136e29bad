/*
 * Builds the grid model over a table and switches on display of the edited row's unsaved values.
 */
#include "console/tablemodel.h"

#include "store/table.h"

namespace console {

TableModel::TableModel(store::Table &table, const QList<store::GridField> &fields, QObject *parent)
    : store::DatasetGridModel(table, fields, parent)
{
    setShowEditBuffer(true);
}

} // namespace console
