export interface Props { size: number }
export enum Mode { On, Off }
export namespace Widgets {
  export function create(p: Props): void {}
}
