/*
 * A new model starts with empty lists; destroying it also frees its groups.
 */
#include "core/QvModel.h"

CQvModel::CQvModel() = default;

CQvModel::~CQvModel() = default;
