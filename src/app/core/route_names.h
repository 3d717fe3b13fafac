/*
 * Holds the text of each page name as a compile-time character array, so a constant that is
 * misspelt fails to compile, where a misspelt bare string would go unnoticed until run time. The
 * arrays are inline, so every source file that includes the header shares one definition of each.
 * None carries a parameter: a name says which page is meant, and anything else the page needs is
 * not part of it. Compare them as text, since == between two of the arrays compares addresses.
 */
#pragma once

// Every page name of the two navigators, each written here once: the route table gives each its
// page, and the refresh table, the drawer, list kinds and links name pages through these.
namespace Routes {

// The outer navigator's pages; every other page is the signed-in shell's.
inline constexpr char login[] = "/login";
// These are arrays, not pointers: sizeof counts the closing zero too, 17 for this one against 16
// characters of text.
inline constexpr char forgotPassword[] = "/forgot-password";

// No two values in the list are the same, and a lookup by name depends on that: a second constant
// with an existing path would still compile, and the two pages could not be told apart.
inline constexpr char dashboard[] = "/dashboard";
inline constexpr char customerList[] = "/customer-list";
inline constexpr char customerAdd[] = "/customer-add";
inline constexpr char customerDetail[] = "/customer-detail";
inline constexpr char employeeList[] = "/employee-list";
inline constexpr char staffList[] = "/staff-list";
inline constexpr char accountantList[] = "/accountant-list";
inline constexpr char accountantAdd[] = "/accountant-add";
inline constexpr char supplierList[] = "/supplier-list";
inline constexpr char supplierAdd[] = "/supplier-add";
inline constexpr char productList[] = "/product-list";
inline constexpr char productAdd[] = "/product-add";
inline constexpr char purchaseList[] = "/purchase-list";
inline constexpr char purchaseAdd[] = "/purchase-add";
inline constexpr char stockList[] = "/stock-list";
// This value is also the start of the next one, so a name has to be matched whole: a starts-with
// test for "/manage-stock" would take "/manage-stock-add" as well.
inline constexpr char manageStock[] = "/manage-stock";
inline constexpr char manageStockAdd[] = "/manage-stock-add";
inline constexpr char productBarcode[] = "/product-barcode";
inline constexpr char vehicleList[] = "/vehicle-list";
inline constexpr char vehicleAdd[] = "/vehicle-add";
inline constexpr char vehicleDetail[] = "/vehicle-detail";
inline constexpr char vehicleTypeList[] = "/vehicle-type-list";
inline constexpr char vehicleTypeAdd[] = "/vehicle-type-add";
inline constexpr char vehicleBrandList[] = "/vehicle-brand-list";
inline constexpr char vehicleBrandAdd[] = "/vehicle-brand-add";
inline constexpr char vehicleModelList[] = "/vehicle-model-list";
inline constexpr char vehicleModelAdd[] = "/vehicle-model-add";
inline constexpr char vehicleColorList[] = "/vehicle-color-list";
inline constexpr char vehicleColorAdd[] = "/vehicle-color-add";
inline constexpr char serviceList[] = "/service-list";
inline constexpr char serviceAdd[] = "/service-add";
inline constexpr char serviceEdit[] = "/service-edit";
inline constexpr char jobcardList[] = "/jobcard-list";
inline constexpr char jobcardProcess[] = "/jobcard-process";
inline constexpr char gatepassList[] = "/gatepass-list";
inline constexpr char quotationList[] = "/quotation-list";
inline constexpr char invoiceList[] = "/invoice-list";
inline constexpr char invoiceDetail[] = "/invoice-detail";
inline constexpr char accounts[] = "/accounts";
inline constexpr char incomeList[] = "/income-list";
inline constexpr char incomeAdd[] = "/income-add";
inline constexpr char expenseList[] = "/expense-list";
inline constexpr char expenseAdd[] = "/expense-add";
inline constexpr char taxList[] = "/tax-list";
inline constexpr char taxAdd[] = "/tax-add";
inline constexpr char paymentMethodList[] = "/payment-method-list";
inline constexpr char paymentMethodAdd[] = "/payment-method-add";
inline constexpr char paymentList[] = "/payment-list";
inline constexpr char salesList[] = "/sales-list";
inline constexpr char salesAdd[] = "/sales-add";
inline constexpr char salesDetail[] = "/sales-detail";
// Like "/manage-stock", this is the whole start of the name after it and must be compared to its
// end.
inline constexpr char salesPart[] = "/sales-part";
inline constexpr char salesPartAdd[] = "/sales-part-add";
inline constexpr char compliance[] = "/compliance";
inline constexpr char rtoAdd[] = "/rto-add";
inline constexpr char motDetail[] = "/mot-detail";
inline constexpr char reports[] = "/reports";
inline constexpr char branchList[] = "/branch-list";
inline constexpr char branchAdd[] = "/branch-add";
inline constexpr char branchAdminList[] = "/branch-admin-list";
inline constexpr char branchAdminAdd[] = "/branch-admin-add";
inline constexpr char customerBooking[] = "/customer-booking";
// The plural stands here and the singular in the two names below, so neither of those can be built
// by adding a suffix to this value.
inline constexpr char customFields[] = "/custom-fields";
inline constexpr char customFieldAdd[] = "/custom-field-add";
inline constexpr char customFieldEdit[] = "/custom-field-edit";
inline constexpr char emailTemplates[] = "/email-templates";
inline constexpr char accessRights[] = "/access-rights";
inline constexpr char profile[] = "/profile";
inline constexpr char howToVideos[] = "/how-to-videos";
inline constexpr char settings[] = "/settings";
inline constexpr char notes[] = "/notes";
inline constexpr char observationLibrary[] = "/observation-library";
inline constexpr char observationAdd[] = "/observation-add";
inline constexpr char addons[] = "/addons";
inline constexpr char dataImportExport[] = "/data-import-export";
inline constexpr char quotationForm[] = "/quotation-form";
inline constexpr char quotationDetail[] = "/quotation-detail";
inline constexpr char invoiceForm[] = "/invoice-form";
inline constexpr char userDetail[] = "/user-detail";
inline constexpr char invoiceTemplates[] = "/invoice-templates";
// The order of the constants carries no meaning to the compiler: each stands alone, so a new one
// can go anywhere as long as its value is new.
inline constexpr char supplierDetail[] = "/supplier-detail";

} // namespace Routes
