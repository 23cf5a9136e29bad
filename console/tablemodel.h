#pragma once

#include "store/gridmodel.h"


namespace store {
class Table;
}

namespace console {

// A read-only grid over a table cursor: the chosen fields as columns, titled
// in the interface language; the row being edited shows its unsaved values.
class TableModel : public store::DatasetGridModel
{
    Q_OBJECT
public:
    TableModel(store::Table &table, const QList<store::GridField> &fields, QObject *parent = nullptr);
};

} // namespace console
