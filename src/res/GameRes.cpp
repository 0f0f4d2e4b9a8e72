#include "res/GameRes.h"

DataTable& GameRes::table() {
    static DataTable t("GameRes");
    return t;
}
