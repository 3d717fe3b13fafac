#pragma once

#include "accounts_routes.h"
#include "billing_routes.h"
#include "dashboard_routes.h"
#include "dev_account.h"
#include "inventory_routes.h"
#include "part_sale_routes.h"
#include "record_store.h"
#include "report_routes.h"
#include "request_body.h"
#include "settings_routes.h"
#include "setup_checklist.h"
#include "vehicle_routes.h"
#include "workshop_routes.h"

#include <QAbstractHttpServer>
#include <QHash>

#include <cstdio>
#include <optional>

class DocumentStore;
struct RequestBody;

// The HTTP side of the development server: the session endpoints under "/api/v1/auth", the
// first-run checklist under "/api/v1/setup-wizard", the documents, the generic record store for
// every other "/api/v1" path, and "/files/<name>" for uploads.
class DevServer : public QAbstractHttpServer {
    Q_OBJECT

public:
    DevServer(DevAccount &account, RecordStore &store, DocumentStore &documents,
              QObject *parent = nullptr);

    // The port written into the addresses of uploaded files; set once listening.
    void setPublicPort(quint16 port) { m_port = port; }
    // Keeps a file made by the server itself (a seeded record's picture); its address. Call once
    // the port is set.
    QString keepSeedFile(const QString &name, const QByteArray &contentType,
                         const QByteArray &data);
    // A file the program asks for by a fixed address outside the API ("/public/img/..."),
    // answered to a GET of `path` without a token.
    void keepPublicFile(const QString &path, const QByteArray &contentType, const QByteArray &data);
    // Where each request's line goes (method, path and status); standard output unless set.
    void setRequestLog(std::FILE *log) { m_requestLog = log; }

    struct Reply {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
    };
    static Reply withSuccessFlag(Reply reply);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct StoredFile {
        QByteArray contentType;
        QByteArray data;
    };

    Reply dispatch(const QHttpServerRequest &request, const QByteArray &method,
                   const QString &path);
    Reply login(const QHttpServerRequest &request);
    Reply records(const QHttpServerRequest &request, const QByteArray &method,
                  const QStringList &segments);
    Reply document(const QHttpServerRequest &request, const QByteArray &method,
                   const QString &path);
    Reply setupWizard(const QHttpServerRequest &request, const QByteArray &method,
                      const QStringList &segments);
    Reply serveFile(const QString &name) const;
    // What the backend holds, in a few figures that change with anything stored.
    Json fingerprint() const;

    // Stores the file parts and puts their addresses into the fields.
    void keepFiles(RequestBody &body);
    // A create's or an update's body judged by its route's known fields: the refusal, or none
    // (the body judged then kept for the request's handler).
    std::optional<Reply> judged(const QHttpServerRequest &request, const QByteArray &method,
                                const QStringList &segments);
    // The request's body: the one judged, else as it came.
    RequestBody bodyOf(const QHttpServerRequest &request) const;

    DevAccount &m_account;
    RecordStore &m_store;
    DocumentStore &m_documents;
    SetupChecklist m_checklist;
    VehicleRoutes m_vehicles;
    WorkshopRoutes m_workshop;
    InventoryRoutes m_inventory;
    PartSaleRoutes m_partSales;
    ReportRoutes m_reports;
    BillingRoutes m_billing;
    SettingsRoutes m_settings;
    AccountsRoutes m_accounts;
    DashboardRoutes m_dashboard{m_store, m_settings};
    QHash<QString, StoredFile> m_files;
    quint64 m_fileCounter = 0;
    quint16 m_port = 0;
    std::FILE *m_requestLog = stdout;
    std::optional<RequestBody> m_judged; // the body of the request being answered, once judged
};
