#pragma once

// The vehicle catalogue lists on the record list frame (see ui/record_list_model.h for where each
// piece lives): VehicleCatalogueRowView is a catalogue row (vehicle_catalogue_row_delegate.h),
// VehicleCatalogueKind what one catalogue differs in, VehicleCatalogueListPage the page.

#include "providers/vehicle_provider.h"
#include "screens/vehicles/vehicle_catalogue_row_delegate.h"
#include "ui/record_list_model.h"
#include "ui/record_row_delegate.h"
#include "ui/side_panel.h"
#include "widgets/record_ui.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <any>
#include <functional>
#include <optional>

class DataTableCard;
class QLabel;
class RecordListView;
class RefreshableScrollArea;

// Everything in which the four catalogue lists differ: texts, the holder's list and how a row
// shows its entry, the delete and the form. The page does the rest.
struct VehicleCatalogueKind {
    QString route;
    QString title;
    QString addTooltip;
    QString cardTitle;
    QString subtitleText; // followed by the held count and ")"
    QString emptyText;

    using RowsModel = RowListModel<VehicleCatalogueRowView>;
    std::function<RowsModel *(QObject *parent)> makeModel;
    // Hands the model the holder's list; false when it holds that list already.
    std::function<bool(RowsModel &, const VehicleProvider &)> follow;
    std::function<int(const VehicleProvider &)> heldCount;
    std::function<QCoro::Task<WriteOutcome>(VehicleProvider &, QString id)> deleteRecord;
    // The form in a side panel (none: adding); resolves to the panel's close result.
    std::function<QCoro::Task<std::any>(QWidget *context, std::optional<std::any> record)> openForm;

    // The holder's list of `Model` entries and the row of one entry.
    template <class Model>
    void bindList(const QList<Model> &(VehicleProvider::*records)() const,
                  VehicleCatalogueRowView (*row)(const Model &)) {
        using Records = RecordListModel<Model, VehicleCatalogueRowView>;
        makeModel = [row](QObject *parent) -> RowsModel * {
            typename Records::Description description;
            description.row = row;
            return new Records(std::move(description), parent);
        };
        follow = [records](RowsModel &model, const VehicleProvider &vehicles) {
            return static_cast<Records &>(model).follow((vehicles.*records)());
        };
        heldCount = [records](const VehicleProvider &vehicles) {
            return int((vehicles.*records)().size());
        };
    }

    void bindDelete(QCoro::Task<WriteOutcome> (VehicleProvider::*removeRecord)(QString)) {
        deleteRecord = [removeRecord](VehicleProvider &vehicles, QString id) {
            return (vehicles.*removeRecord)(std::move(id));
        };
    }

    // The form `Form(std::optional<Model>, QWidget *)` in the record lists' side panel. The form
    // carries the id of the entry it edits as its "recordId" property (empty when adding).
    template <class Model, class Form> void bindForm() {
        openForm = [](QWidget *context, std::optional<std::any> record) {
            std::optional<Model> model;
            if (record)
                if (const auto *found = std::any_cast<Model>(&*record))
                    model = *found;
            return showSidePanel(
                context,
                [model](QWidget *parent) -> QWidget * {
                    QWidget *form = new Form(model, parent);
                    form->setProperty("recordId", model ? model->id : QString());
                    return form;
                },
                RecordUi::panelOptions());
        };
    }
};

// The page of one vehicle catalogue, framed by AppScaffold with the kind's route name, title and
// add button. Its card counts what the holder holds and lists it in the holder's order, each row
// with Edit and Delete. Opening the page reloads all four catalogues; so do pull-to-refresh, the
// header's refresh and a form panel that closes with true. A delete takes the row out at once,
// without a question; when the server does not confirm it the row is back in its place and a red
// snack bar tells why.
//
// Object names for tests: "catalogueCard", "cardSubtitle", "centredText" (the empty line),
// "recordListView" (its model gives each row's id, RowListModel<VehicleCatalogueRowView>::rowOf its
// row), "headerAdd" (the header's add button).
class VehicleCatalogueListPage : public QWidget {
    Q_OBJECT
public:
    explicit VehicleCatalogueListPage(VehicleCatalogueKind kind, QWidget *parent = nullptr);
    ~VehicleCatalogueListPage() override;

    const VehicleCatalogueKind &kind() const { return m_kind; }
    RefreshableScrollArea *scrollArea() const { return m_scroll; }
    RecordListView *listView() const { return m_view; }

    // The four catalogues again (pull-to-refresh).
    QCoro::Task<> reload();

private:
    VehicleProvider *holder() const;
    void refresh();
    void updateStates();
    void activate(RecordRowDelegate::Part part, const QModelIndex &index);
    QCoro::Task<> deleteOne(QString id);
    QCoro::Task<> openForm(std::optional<std::any> record);

    VehicleCatalogueKind m_kind;
    QPointer<VehicleProvider> m_holder;
    VehicleCatalogueKind::RowsModel *m_model = nullptr;
    RefreshableScrollArea *m_scroll = nullptr;
    DataTableCard *m_card = nullptr;
    QLabel *m_emptyText = nullptr;
    RecordListView *m_view = nullptr;
};
