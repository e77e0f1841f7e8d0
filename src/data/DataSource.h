#pragma once

#include <QObject>
#include <QPointer>

namespace data {

class Dataset;

// The switchable link between bound controls and a dataset (the window's
// srcMain, srcWorkView, ...). Controls bind to the source and follow it when it
// is pointed at another dataset.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr) : QObject(parent) {}
    explicit DataSource(Dataset* dataset, QObject* parent = nullptr);

    Dataset* dataset() const;
    void setDataset(Dataset* dataset);

signals:
    void datasetChanged(data::Dataset* dataset);

private:
    QPointer<QObject> dataset_;
};

}  // namespace data
