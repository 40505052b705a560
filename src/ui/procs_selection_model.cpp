#include "ui/procs_selection_model.h"

#include <utility>

namespace vintrel::ui {

ProcsSelectionModel::ProcsSelectionModel(QAbstractItemModel* model, CanSelect canSelect, QObject* parent)
    : QItemSelectionModel(model, parent), canSelect_(std::move(canSelect))
{
}

void ProcsSelectionModel::setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command)
{
    // Qt clears the current index itself when the model resets; only real
    // cells are asked about.
    if (index.isValid() && !canSelect_(index))
        return;
    QItemSelectionModel::setCurrentIndex(index, command);
}

}  // namespace vintrel::ui
