// The floor add-in of floor.idl: ZEBFLOOR(temperature; composition) gives
// back the temperatures as doubles, in their shape, and reads nothing else.
// Everything a cell of it costs is Calc's calling of a native add-in with
// the cell functions' signature: the floor that docs/benchmarks.md holds
// the native add-in to.
#include <org/zebprops/benchmark/XFloor.hpp>

#include "bindings/libreoffice/native/uno_add_in.h"

using com::sun::star::uno::Any;
using com::sun::star::uno::Sequence;

namespace {

class floor_function
    : public zebprops_uno::add_in<floor_function, org::zebprops::benchmark::XFloor> {
public:
    static constexpr char implementation[] = "org.zebprops.benchmark.Floor";

    Sequence<Sequence<double>> SAL_CALL zebfloor(const Sequence<Sequence<Any>>& temperature,
                                                 const Sequence<Sequence<Any>>&) override {
        Sequence<Sequence<double>> out(temperature.getLength());
        Sequence<double>* rows = out.getArray();
        for (sal_Int32 r = 0; r < temperature.getLength(); ++r) {
            const Sequence<Any>& given = temperature[r];
            rows[r].realloc(given.getLength());
            double* cells = rows[r].getArray();
            for (sal_Int32 c = 0; c < given.getLength(); ++c) given[c] >>= cells[c];
        }
        return out;
    }
};

}  // namespace

extern "C" SAL_DLLPUBLIC_EXPORT void* SAL_CALL component_getFactory(const char* name,
                                                                    void* services,
                                                                    void* registry) {
    return zebprops_uno::factory<floor_function>(name, services, registry);
}
