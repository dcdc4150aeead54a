export class View {
  #render() {}
  static of(x) { return new View(x) }
}
export const make = (opts) => new View(opts)
