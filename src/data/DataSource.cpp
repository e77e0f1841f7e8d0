/*
 * Keeps a QPointer to the dataset, so dataset() gives null once it is destroyed, and signals only
 * a real change.
 */
#include "data/DataSource.h"

#include "data/Dataset.h"

namespace data {

DataSource::DataSource(Dataset* dataset, QObject* parent) : QObject(parent), dataset_(dataset) {}

Dataset* DataSource::dataset() const {
    return static_cast<Dataset*>(dataset_.data());
}

void DataSource::setDataset(Dataset* dataset) {
    if (dataset == dataset_)
        return;
    dataset_ = dataset;
    emit datasetChanged(dataset);
}

}  // namespace data
