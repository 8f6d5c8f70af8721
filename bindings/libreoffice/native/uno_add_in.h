// What every native Calc add-in component here has besides its functions:
// the service information Calc finds it by (the add-in service and the
// component's implementation name) and the factory the office asks the
// module for. The zebprops add-in and the benchmarks' floor add-in use it.
//
//     class functions : public zebprops_uno::add_in<functions, org::...::XFunctions> {
//     public:
//         static constexpr char implementation[] = "org.zebprops.calc.Functions";
//         ...the interface's methods...
//     };
//     extern "C" SAL_DLLPUBLIC_EXPORT void* SAL_CALL component_getFactory(
//         const char* name, void* services, void* registry) {
//         return zebprops_uno::factory<functions>(name, services, registry);
//     }
#pragma once

#include <com/sun/star/lang/XServiceInfo.hpp>
#include <cppuhelper/factory.hxx>
#include <cppuhelper/implbase2.hxx>
#include <cppuhelper/implementationentry.hxx>
#include <cppuhelper/supportsservice.hxx>

namespace zebprops_uno {

// The service Calc creates its add-ins by.
inline constexpr char add_in_service[] = "com.sun.star.sheet.AddIn";

template <class Component, class Interface>
class add_in
    : public cppu::WeakImplHelper2<Interface, com::sun::star::lang::XServiceInfo> {
public:
    rtl::OUString SAL_CALL getImplementationName() override { return implementation_name(); }
    sal_Bool SAL_CALL supportsService(const rtl::OUString& name) override {
        return cppu::supportsService(this, name);
    }
    com::sun::star::uno::Sequence<rtl::OUString> SAL_CALL getSupportedServiceNames() override {
        return service_names();
    }

    static rtl::OUString implementation_name() {
        return rtl::OUString::createFromAscii(Component::implementation);
    }
    static com::sun::star::uno::Sequence<rtl::OUString> service_names() {
        const rtl::OUString name = rtl::OUString::createFromAscii(add_in_service);
        return com::sun::star::uno::Sequence<rtl::OUString>(&name, 1);
    }
};

template <class Component>
com::sun::star::uno::Reference<com::sun::star::uno::XInterface> SAL_CALL
create(const com::sun::star::uno::Reference<com::sun::star::uno::XComponentContext>&) {
    return static_cast<cppu::OWeakObject*>(new Component);
}

// What component_getFactory answers: the factory of `Component` when the
// office asks for its implementation name.
template <class Component>
void* factory(const char* name, void* services, void* registry) {
    static const cppu::ImplementationEntry entries[] = {
        {create<Component>, Component::implementation_name, Component::service_names,
         cppu::createSingleComponentFactory, nullptr, 0},
        {nullptr, nullptr, nullptr, nullptr, nullptr, 0}};
    return cppu::component_getFactoryHelper(name, services, registry, entries);
}

}  // namespace zebprops_uno
