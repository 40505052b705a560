#pragma once

#include <QItemSelectionModel>
#include <functional>

namespace vintrel::ui {

// Asks before any cell becomes current, whether the mouse, the keyboard or
// the program moves it; a refused cell leaves the current cell where it was.
class ProcsSelectionModel : public QItemSelectionModel {
    Q_OBJECT

public:
    // `canSelect` gets the model index of the cell about to become current.
    using CanSelect = std::function<bool(const QModelIndex&)>;

    ProcsSelectionModel(QAbstractItemModel* model, CanSelect canSelect, QObject* parent = nullptr);

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;

private:
    CanSelect canSelect_;
};

}  // namespace vintrel::ui
