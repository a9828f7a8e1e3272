#pragma once
// The performance model behind the generated tables (documented in data/catalogue/README.md).
// Deterministic: the same catalogue sources always give the same rows.
struct sqlite3;

// Fills odusmodify, idusmodify, CoolingCoefficient and HeatingCoefficient from the unit rows
// already in the database. Returns false (with a message on standard error) on a database error.
bool GeneratePerformanceTables(sqlite3* db);

// The factors of the model, relative to the rated values.
double OduCoolCapacityFactor(double outdoorDB, double indoorWB);
double OduCoolPowerFactor(double outdoorDB, double indoorWB);
double OduHeatCapacityFactor(double outdoor, double indoorDB);
double OduHeatPowerFactor(double outdoor, double indoorDB);
double IduCoolTotalFactor(double outdoorDB, double indoorDB);
double IduSensibleRatio(double indoorDB);
double IduHeatFactor(double outdoor, double indoorDB);
double CoolingCoefficientValue(double humidityClass, int outdoorDB, int indoorDB);
double HeatingCoefficientValue(double humidityClass, int outdoorWB, int indoorDB);
