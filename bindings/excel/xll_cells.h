// A worksheet function's argument as Excel hands it over, registered as an
// XLOPER12 value (type Q): a number, text, a logical, an error, an empty
// cell (xltypeNil), an omitted argument (xltypeMissing), or a range or an
// inline array (xltypeMulti, row by row). Read as a grid of cells for
// bindings/cells/cell_arguments.h.
#pragma once

#include <cstdint>

#include "bindings/cells/cell_arguments.h"
#include "bindings/excel/excel_c_api.h"

namespace zebprops_xll {

inline zebprops_cells::cell cell_of(const excel::XLOPER12& x) {
    using zebprops_cells::kind;
    switch (x.xltype & excel::xltypeKind) {
        case excel::xltypeNum: return {kind::number, x.val.num, 0};
        case excel::xltypeNil:
        case excel::xltypeMissing: return {kind::empty, 0.0, 0};
        case excel::xltypeStr: return {kind::text, 0.0, 0};
        case excel::xltypeBool: return {kind::logical, 0.0, 0};
        case excel::xltypeErr: return {kind::error, 0.0, x.val.err};
        default: return {kind::other, 0.0, 0};
    }
}

class argument_cells {
public:
    explicit argument_cells(const excel::XLOPER12* x)
        : x_(x), multi_((x->xltype & excel::xltypeKind) == excel::xltypeMulti) {}

    std::int64_t rows() const { return multi_ ? x_->val.array.rows : 1; }
    std::int64_t columns() const { return multi_ ? x_->val.array.columns : 1; }
    zebprops_cells::cell at(std::int64_t row, std::int64_t column) const {
        return cell_of(multi_ ? x_->val.array.lparray[row * columns() + column] : *x_);
    }

private:
    const excel::XLOPER12* x_;
    bool multi_;
};

}  // namespace zebprops_xll
