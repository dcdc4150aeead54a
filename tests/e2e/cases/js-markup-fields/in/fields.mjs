class Counter {
  count = 0
  #step = 1;
  static instances
  label = 'x'; tick = () => this.count++
  'quoted-name' = 2
  [computed] = 3
  static { init() }
}
